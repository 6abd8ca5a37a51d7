// The modes the program sets while it runs and the cursor shape, given back
// as found: what is set, when, and what the way out sends, for terminals
// that answer the start's queries (before or after the first wait for a
// key), answer some of them, or never answer; and libvterm's own answers.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

#include "screen/terminal/terminal.h"

namespace {

// The arguments are TERM, then the variables that VTE, kitty, Konsole and Alacritty set for
// themselves; a null stands for an unset one.
const TerminalKind Xterm = KindOfTerminal({"xterm-256color", nullptr, nullptr, nullptr, nullptr});
const TerminalKind Screen = KindOfTerminal({"screen", nullptr, nullptr, nullptr, nullptr});
const TerminalKind Vte = KindOfTerminal({"xterm-256color", "7000", nullptr, nullptr, nullptr});
const TerminalKind Kitty = KindOfTerminal({"xterm-kitty", nullptr, nullptr, nullptr, nullptr});
const TerminalKind LinuxConsole = KindOfTerminal({"linux", nullptr, nullptr, nullptr, nullptr});

// The state is the number a DECRPM answer carries: 0 unknown mode, 1 set, 2 reset, 3 set for good,
// 4 reset for good. In the cases below only 2 makes the program set a mode on the strength of an
// answer.
TerminalReport Mode(int mode, int state) {
  return TerminalReport{TerminalReport::ModeState, mode, state, false, ""};
}
// The text is the parameter of the sequence that restores the shape, so "2" comes back as ESC [ 2
// space q on the way out.
TerminalReport Shape(const std::string& shape) {
  return TerminalReport{TerminalReport::CursorShape, 0, 0, true, shape};
}
// An answer that carries no shape; the flag before the text is what tells it from Shape("").
const TerminalReport NoShape{TerminalReport::CursorShape, 0, 0, false, ""};
// Its query goes out last, so its arrival means that a mode still without an answer will get none.
const TerminalReport Attributes{TerminalReport::DeviceAttributes, 0, 0, false, ""};

// A report, or (kind ModeState, mode 0) the first wait for a key.
const TerminalReport FirstWait = Mode(0, 0);

// One run of the program: the events arrive in order, and the two strings hold all that is sent in
// reply and all that the way out sends. The queries that StartTerminalModes returns are not part
// of either.
struct ModesCase {
  const char* what;
  TerminalKind kind;
  std::vector<TerminalReport> events;
  std::string sentWhileRunning;
  std::string givenBack;  // the cursor shape changed
};

// In the first case 2004 and 1036 are found reset, so they are set and later reset, while 1007 is
// found set and stays out of both strings. With no answers the first wait sets modes by the kind
// of terminal. An answer that comes later still describes the state before that, as the queries
// went out first, so a mode reported as 1 is then not reset. The way out lists modes in the order
// 2004, 1007, 1036, whatever order they were set in.
const std::vector<ModesCase> Cases = {
    {"all answered before the wait", Xterm,
     {Mode(2004, 2), Mode(1007, 1), Mode(1036, 2), Shape("2"), Attributes, FirstWait},
     "\x1B[?2004h\x1B[?1036h", "\x1B[?2004l\x1B[?1036l\x1B[2 q"},
    {"found set for good, or fixed, or unknown: left alone", Xterm,
     {Mode(2004, 3), Mode(1007, 4), Mode(1036, 0), Shape("6"), Attributes},
     "", "\x1B[6 q"},
    {"no answer on xterm", Xterm, {FirstWait},
     "\x1B[?2004h\x1B[?1007h\x1B[?1036h", "\x1B[?2004l\x1B[?1007l\x1B[?1036l"},
    {"no answer elsewhere: bracketed paste only", Screen, {FirstWait}, "\x1B[?2004h",
     "\x1B[?2004l"},
    {"answers after the wait correct the way out", Xterm,
     {FirstWait, Mode(2004, 1), Mode(1007, 2), Mode(1036, 0), Shape("0"), Attributes},
     "\x1B[?2004h\x1B[?1007h\x1B[?1036h", "\x1B[?1007l\x1B[0 q"},
    {"a late reset mode is set then", Screen, {FirstWait, Mode(1036, 2), Attributes},
     "\x1B[?2004h\x1B[?1036h", "\x1B[?2004l\x1B[?1036l"},
    {"the device attributes end the wait for answers", Screen,
     {Mode(1007, 2), Attributes, FirstWait}, "\x1B[?1007h\x1B[?2004h",
     "\x1B[?2004l\x1B[?1007l"},
    {"only the first answer for a mode counts", Xterm,
     {Mode(2004, 1), Mode(2004, 2), Attributes}, "\x1B[?1007h\x1B[?1036h",
     "\x1B[?1007l\x1B[?1036l"},
    {"VTE without a shape: its own default", Vte, {Attributes},
     "\x1B[?2004h\x1B[?1007h\x1B[?1036h", "\x1B[?2004l\x1B[?1007l\x1B[?1036l\x1B[0 q"},
    {"kitty that cannot tell the shape: its own default", Kitty, {NoShape, Attributes},
     "\x1B[?2004h\x1B[?1007h\x1B[?1036h", "\x1B[?2004l\x1B[?1007l\x1B[?1036l\x1B[0 q"},
    {"the Linux console: its own form", LinuxConsole, {FirstWait}, "\x1B[?2004h",
     "\x1B[?2004l\x1B[?0c"},
};

TEST(TerminalModes, EachModeAndTheCursorShapeGoBackAsFound) {
  for (const ModesCase& c : Cases) {
    SCOPED_TRACE(c.what);
    // The state lives behind these functions and is shared by the tests, so each case has to start
    // it afresh.
    StartTerminalModes(c.kind);
    std::string sent;
    for (const TerminalReport& event : c.events)
      sent += event.kind == TerminalReport::ModeState && event.mode == 0 ? SettleTerminalModes()
                                                                         : TerminalReported(event);
    // Cases without a first wait are settled here. For those already settled it must add nothing,
    // or a mode would appear twice in the string.
    sent += SettleTerminalModes();
    EXPECT_EQ(sent, c.sentWhileRunning);
    EXPECT_EQ(TerminalModesGivenBack(true), c.givenBack);
  }
}

// Mode 1007 was found set, so neither the stop nor the return from it mentions it.
TEST(TerminalModes, AfterAStopTheModesGivenBackAtItAreSetAgain) {
  StartTerminalModes(Xterm);
  TerminalReported(Mode(2004, 2));
  TerminalReported(Mode(1007, 1));
  TerminalReported(Attributes);
  EXPECT_EQ(TerminalModesGivenBack(false), "\x1B[?2004l\x1B[?1036l");
  EXPECT_EQ(TerminalModesAgain(), "\x1B[?2004h\x1B[?1036h");
}

// The terminal has told its shape here, yet with false as the argument neither form of the shape
// sequence may appear: " q" is the usual one, "?0c" the Linux console's.
TEST(TerminalModes, TheCursorShapeIsLeftAloneWhenTheProgramNeverChangedIt) {
  for (const TerminalKind& kind : {Xterm, Vte, LinuxConsole}) {
    StartTerminalModes(kind);
    TerminalReported(Shape("2"));
    TerminalReported(Attributes);
    const std::string givenBack = TerminalModesGivenBack(false);
    EXPECT_EQ(givenBack.find(" q"), std::string::npos) << givenBack;
    EXPECT_EQ(givenBack.find("?0c"), std::string::npos) << givenBack;
  }
}

TEST(TerminalModes, TheQueriesEndWithTheDeviceAttributesAndTheLinuxConsoleIsAskedNothing) {
  const std::string queries = StartTerminalModes(Xterm);
  // One DECRQM query for each mode, a DECRQSS query for the cursor shape, and the device
  // attributes at the end, whose answer closes the exchange.
  EXPECT_EQ(queries,
            "\x1B[?2004$p\x1B[?1007$p\x1B[?1036$p\x1BP$q q\x1B\\\x1B[c");
  EXPECT_FALSE(TerminalReportsComplete());
  TerminalReported(Attributes);
  EXPECT_TRUE(TerminalReportsComplete());

  EXPECT_EQ(StartTerminalModes(LinuxConsole), "");
  EXPECT_TRUE(TerminalReportsComplete()) << "nothing to wait for";
}

// An empty VTE variable counts as unset, as the second row shows. A variable makes the default
// cursor known even where TERM says plain xterm, and "stterm" must not pass for "st" merely
// because it begins with the same letters.
TEST(TerminalModes, TheKindOfTerminalComesFromTermAndTheEmulatorsOwnVariables) {
  struct Case {
    TerminalNames names;
    bool xterm, defaultCursorKnown, linuxConsole;
  };
  const Case cases[] = {
      {{"xterm", nullptr, nullptr, nullptr, nullptr}, true, false, false},
      {{"xterm-256color", "", nullptr, nullptr, nullptr}, true, false, false},
      {{"xterm-256color", "6800", nullptr, nullptr, nullptr}, true, true, false},  // VTE
      {{"xterm-kitty", nullptr, nullptr, nullptr, nullptr}, true, true, false},
      {{"xterm-256color", nullptr, "1", nullptr, nullptr}, true, true, false},     // kitty
      {{"xterm-256color", nullptr, nullptr, "220401", nullptr}, true, true, false},  // Konsole
      {{"alacritty", nullptr, nullptr, nullptr, nullptr}, false, true, false},
      {{"xterm-256color", nullptr, nullptr, nullptr, "94371840"}, true, true, false},  // Alacritty
      {{"st-256color", nullptr, nullptr, nullptr, nullptr}, false, true, false},
      {{"stterm", nullptr, nullptr, nullptr, nullptr}, false, false, false},
      {{"tmux-256color", nullptr, nullptr, nullptr, nullptr}, false, false, false},
      {{"rxvt-unicode-256color", nullptr, nullptr, nullptr, nullptr}, false, false, false},
      {{"linux", nullptr, nullptr, nullptr, nullptr}, false, false, true},
      {{nullptr, nullptr, nullptr, nullptr, nullptr}, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalKind kind = KindOfTerminal(c.names);
    SCOPED_TRACE(c.names.term != nullptr ? c.names.term : "(unset)");
    EXPECT_EQ(kind.xterm, c.xterm);
    EXPECT_EQ(kind.defaultCursorKnown, c.defaultCursorKnown);
    EXPECT_EQ(kind.linuxConsole, c.linuxConsole);
  }
}

TEST(TerminalModes, GnuScreenIsNotAskedForTheCursorShape) {
  // The search is for the start of the request alone, so a query for another setting in this form
  // would fail the test too.
  EXPECT_EQ(StartTerminalModes(Screen).find("\x1BP$q"), std::string::npos);
  EXPECT_NE(StartTerminalModes(Xterm).find("\x1BP$q q\x1B\\"), std::string::npos);
}

// Where the way out could not put a changed shape back (no answer, no known
// default: rxvt, screen), the program leaves the shape as it found it.
TEST(TerminalModes, TheCursorShapeIsChangedOnlyWhereItCanBeGivenBack) {
  StartTerminalModes(Screen);
  EXPECT_FALSE(CursorShapeCanBeGivenBack());
  // The report counts although this kind of terminal is not asked for it.
  TerminalReported(TerminalReport{TerminalReport::CursorShape, 0, 0, true, "2"});
  EXPECT_TRUE(CursorShapeCanBeGivenBack()) << "told its shape";
  for (const TerminalKind& kind : {Vte, Kitty, LinuxConsole}) {
    StartTerminalModes(kind);
    EXPECT_TRUE(CursorShapeCanBeGivenBack());
  }
}

// libvterm, as the end-to-end tests' terminal, answers the queries: bracketed
// paste reset (it knows the mode), 1007 and 1036 unknown, a blinking block.
TEST(TerminalModes, LibvtermsAnswersGoThroughTheDecoder) {
  VTerm* vterm = vterm_new(25, 80);
  vterm_set_utf8(vterm, 1);
  vterm_screen_reset(vterm_obtain_screen(vterm), 1);
  const std::string queries = StartTerminalModes(Xterm);
  vterm_input_write(vterm, queries.data(), queries.size());
  char answers[256];
  // libvterm keeps its answers in an output buffer, so they must be read before the terminal is
  // freed.
  const size_t length = vterm_output_read(vterm, answers, sizeof answers);
  vterm_free(vterm);

  SelectEncoding(TerminalEncoding::Utf8);
  // Bytes left over from an earlier test would otherwise run into the first answer.
  ResetKeyDecoder();
  FeedKeyBytes(reinterpret_cast<const uint8_t*>(answers), length, 0);
  std::string sent;
  TerminalReport report{};
  while (TakeTerminalReport(report)) sent += TerminalReported(report);
  EXPECT_TRUE(TerminalReportsComplete());
  EXPECT_FALSE(DecodedKeyWaiting(0)) << "an answer typed as a key";
  // Only 2004 is reported as reset; the other two are unknown to libvterm and stay unset, although
  // an xterm that gave no answer would have them set.
  EXPECT_EQ(sent, "\x1B[?2004h");
  EXPECT_EQ(TerminalModesGivenBack(true), "\x1B[?2004l\x1B[1 q");
}

}  // namespace
