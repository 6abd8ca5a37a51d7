// Compiled by the tests, never built: a text that CP866 cannot hold, or
// bytes that are no UTF-8, stop the compile where the text is written.
#include "screen/cp866_text.h"

#if defined(LACKING)
constexpr auto Text = Cp866("Цена: 5 €");
#elif defined(MALFORMED)
constexpr auto Text = Cp866("\xC0\xAE");  // "." in two bytes
#else
constexpr auto Text = Cp866("Выход ╟─╢ \xFF");
#endif

int main() { return Text.size == 11 ? 0 : 1; }
