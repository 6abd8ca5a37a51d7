// A document as an editor saves it: UTF-8, line feeds alone, with the
// characters CP866 lacks and the conversion replaces (guillemets, a
// no-break space, a dash): for the tests that name it on the command line
// or import it, on Linux and under wine.
#pragma once

#include <string>

inline std::string Utf8Document() {
  std::string text;
  for (int k = 1; k <= 8; ++k) text += "Заголовок, строка " + std::to_string(k) + "\n";
  for (int k = 9; k <= 35; ++k) text += "история " + std::to_string(k) + "\n";
  text += "1.1 Положение «первое»\n";
  text += "Текст\u00A0первого положения — строка 1.\n";
  text += "1.2 Положение второе\n";
  text += "Текст второго положения.\n";
  return text;
}
