// A probe of the layers: linked with the whole archive of one layer and only
// the layers below it, it fails to link when that layer calls upwards.
int main() { return 0; }
