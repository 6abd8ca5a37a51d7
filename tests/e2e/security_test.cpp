// Text from outside the program (the document, the search text kept from the
// last run or typed, the program's own path) reaches the terminal only as
// glyphs: no byte of it may act as a control or start an escape sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace fs = std::filesystem;

namespace {

// The only control bytes the program itself sends: ESC to start its own
// sequences, CR and LF to move the cursor.
void ExpectNoStrayControls(const std::string& output) {
  for (size_t i = 0; i < output.size(); ++i) {
    const auto byte = static_cast<unsigned char>(output[i]);
    const bool own = byte == 0x1B || byte == '\r' || byte == '\n';
    if ((byte < 0x20 && !own) || byte == 0x7F)
      ADD_FAILURE() << "control byte " << int(byte) << " at " << i;
    // A C1 control as UTF-8 (C2 80 to C2 9F).
    if (byte == 0xC2 && i + 1 < output.size() && static_cast<unsigned char>(output[i + 1]) < 0xA0)
      ADD_FAILURE() << "C1 control at " << i;
  }
}

void ExpectAbsent(const std::string& output, const std::string& sequence) {
  EXPECT_EQ(output.find(sequence), std::string::npos) << testing::PrintToString(sequence);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void ExpectShown(const PtyTerminal& terminal, const std::string& text) {
  EXPECT_NE(terminal.ScreenText().find(text), std::string::npos)
      << "not on the screen: " << text << "\n" << terminal.ScreenText();
}

// Sequences of the control-byte document: those the program never sends, and
// those it sends in an order the document does not have them in. Its one
// string of its own, the start's question for the cursor shape, is left out.
void ExpectNoSequenceOfTheDocument(std::string output) {
  const std::string shapeQuery = "\x1BP$q q\x1B\\";
  const size_t query = output.find(shapeQuery);
  EXPECT_NE(query, std::string::npos) << "the start asks for the cursor shape";
  if (query != std::string::npos) output.erase(query, shapeQuery.size());
  for (const std::string sequence :
       {"\x1B]", "\x1BP", "\x1B\\", "\x1B" "c", "\x1B[6n", "\x1B[?1000h", "\x1B[2J\x1B[H",
        "\x1B[31;42m", "\x1B[1;1H", "\x1B[2K"})
    ExpectAbsent(output, sequence);
  EXPECT_EQ(Count(output, "\x1B[?1049l"), 1u) << "the alternate screen is left once, at the end";
}

// The screen's cells row after row, so that a line the terminal wrapped
// reads whole.
std::string Unwrapped(const PtyTerminal& terminal) {
  std::string cells;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = terminal.Row(row);
    size_t columns = 0;
    for (const char byte : text) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    cells += text + std::string(80 - columns, ' ');
  }
  return cells;
}

}  // namespace

// Every control byte a document line can hold (all but NUL, CR and Ctrl-Z,
// which the line rules take), and escape sequences that would retitle the
// window, write the clipboard, clear or reset the terminal, ask it for
// answers, switch the screen or move the cursor.
TEST(Security, DocumentFullOfControlBytesAndEscapeSequencesShowsOnlyGlyphs) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("faults/control_bytes.txt");
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());

  // The title block, in the contents' header rows.
  ExpectShown(terminal, "Заголовок: ←]0;ВЗЛОМ• конец");
  ExpectShown(terminal, "Буфер: ←]52;c;cHduZWQ=• конец");
  ExpectShown(terminal, "Очистка: ←[2J←[H сброс: ←c конец");
  ExpectShown(terminal, "Запрос: ←[6n мышь: ←[?1000h конец");
  ExpectShown(terminal, "DCS: ←P+q544e←\\ конец");
  ExpectShown(terminal, "Все: ☺☻♥♦♣♠•◘○◙♂♀♫☼►◄↕‼¶§▬↨↑↓←∟↔▲▼⌂ конец");
  // A heading, in the contents and as the frame title of its section.
  ExpectShown(terminal, "   1.1. Раздел ←]2;титул• в заголовке");
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_NE(terminal.Row(1).find("1.1 РАЗДЕЛ ←]2;ТИТУЛ• В ЗАГОЛОВКЕ"), std::string::npos)
      << terminal.Row(1);
  ExpectShown(terminal, "Выход: ←[?1049l конец");
  ExpectShown(terminal, "Цвет: ←[31;42mкрасный←[0m конец");
  ExpectShown(terminal, "Место: ←[1;1H←[2K конец");
  ExpectShown(terminal, "Звонок: •• конец");
  ExpectShown(terminal, "Ссылка: ←]8;;http://example.invalid←\\текст←]8;;←\\ конец");
  EXPECT_TRUE(terminal.OnAlternateScreen());

  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_EQ(terminal.WaitForExit(), 0);
  ExpectNoStrayControls(terminal.Output());
  ExpectNoSequenceOfTheDocument(terminal.Output());
}

// On a terminal of ASCII alone the program writes stand-ins for everything
// else, and still none of the document's control bytes.
TEST(Security, DocumentFullOfControlBytesReachesAnAsciiTerminalAsPrintableCharactersOnly) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("faults/control_bytes.txt");
  PtyOptions options = sandbox.Options();
  options.environment.push_back({"QUORVAL_CHARSET", "ascii"});
  PtyTerminal terminal(options);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_EQ(terminal.WaitForExit(), 0);

  const std::string& output = terminal.Output();
  for (size_t i = 0; i < output.size(); ++i) {
    const auto byte = static_cast<unsigned char>(output[i]);
    if ((byte < 0x20 || byte > 0x7E) && byte != 0x1B && byte != '\r' && byte != '\n')
      ADD_FAILURE() << "byte " << int(byte) << " at " << i;
  }
  ExpectNoSequenceOfTheDocument(output);
}

// The memo is a file of the user's, and may hold anything: its text is shown
// in the search prompt and in the boxes that echo the search text.
TEST(Security, SearchTextFromTheMemoShowsOnlyGlyphsInTheBoxes) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("faults/plain.txt");
  fs::create_directory(sandbox.Path("run/quorval"));
  fs::permissions(sandbox.Path("run/quorval"), fs::perms::owner_all);
  sandbox.Write("run/quorval/memo", std::string("QK\x1B]0;PWN\x07\x1B[2J  ", 16));
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());

  terminal.Send(Keys::F7);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  ExpectShown(terminal, "←]0;PWN•←[2J");
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  ExpectShown(terminal, "Can't find the string");
  ExpectShown(terminal, "←]0;PWN•←[2J");
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_EQ(terminal.WaitForExit(), 0);

  ExpectNoStrayControls(terminal.Output());
  ExpectAbsent(terminal.Output(), "\x1B]");
  ExpectAbsent(terminal.Output(), "PWN\x07");
}

// Of what a user types, control characters other than the editing keys go
// into the field; a C1 control typed as UTF-8 has no CP866 character.
TEST(Security, TypedControlCharactersShowOnlyGlyphsInTheBoxes) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("faults/plain.txt");
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());

  terminal.Send(Keys::F7);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  for (const std::string typed : {"A", "\x01", "\x07", "\x1C", "\xC2\x9B", "[", "2", "J"}) {
    terminal.Send(typed);
    ASSERT_TRUE(terminal.WaitUntilIdle());
  }
  ExpectShown(terminal, "A☺•∟[2J");
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  ExpectShown(terminal, "Can't find the string");
  ExpectShown(terminal, "A☺•∟[2J");
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_EQ(terminal.WaitForExit(), 0);

  ExpectNoStrayControls(terminal.Output());
}

// The program's directory is part of the reports on standard error, which a
// user sees on the terminal.
TEST(Security, ProgramDirectoryWithAnEscapeInItsNameIsEscapedInTheReport) {
  ProgramSandbox sandbox;
  const std::string directory = sandbox.Path("\x1B]0;PWN\x07\xC2\x9B" "2Jdir");
  fs::create_directory(directory);
  fs::copy_file(sandbox.Program(), directory + "/quorval");
  std::ofstream(directory + "/quorval.cfg") << "COLOR 48,40000,30,48\r\n";
  PtyOptions options = sandbox.Options();
  options.argv = {directory + "/quorval"};
  options.directory = directory;
  PtyTerminal terminal(options);

  ASSERT_EQ(terminal.WaitForExit(), 1);
  ExpectTerminalRestored(terminal);
  EXPECT_NE(Unwrapped(terminal).find("\\x1B]0;PWN\\x07\\xC2\\x9B2Jdir/quorval.cfg"), std::string::npos)
      << terminal.ScreenText();
  ExpectAbsent(terminal.Output(), "\x1B]");
  ExpectAbsent(terminal.Output(), "\x07");
  ExpectAbsent(terminal.Output(), "\xC2\x9B");
}
