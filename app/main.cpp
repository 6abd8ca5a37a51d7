// quorval: a viewer for the echomail policy document of a FidoNet region.
int main() { return 0; }
