// The modes the program sets while it runs and the cursor shape, given back
// as found: what is set, when, and what the way out sends, for terminals
// that answer the start's queries (before or after the first wait for a
// key), answer some of them, or never answer; the order of the start's
// bytes; and libvterm's own answers.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

#include "screen/terminal/environment.h"
#include "screen/terminal/key_decoder.h"
#include "screen/terminal/presenter.h"
#include "screen/terminal/terminal_modes.h"

namespace {

const TerminalKind Xterm = KindOfTerminal("xterm-256color");
const TerminalKind Screen = KindOfTerminal("screen");
const TerminalKind Kitty = KindOfTerminal("xterm-kitty");
const TerminalKind St = KindOfTerminal("st-256color");
const TerminalKind Alacritty = KindOfTerminal("alacritty");
const TerminalKind LinuxConsole = KindOfTerminal("linux");

TerminalReport Mode(int mode, int state) {
  return TerminalReport{TerminalReport::ModeState, mode, state, false, "", 0};
}
TerminalReport Shape(const std::string& shape) {
  return TerminalReport{TerminalReport::CursorShape, 0, 0, true, shape, 0};
}
const TerminalReport NoShape{TerminalReport::CursorShape, 0, 0, false, "", 0};
const TerminalReport Attributes{TerminalReport::DeviceAttributes, 0, 0, false, "", 0};

// What the way out sends around the modes and the shape.
const std::string Before = "\x1B[r\x1B[0m\x1B[?7h";
const std::string Leave = "\x1B[?25h\x1B[?1049l";

// A report, or (kind ModeState, mode 0) the first wait for a key.
const TerminalReport FirstWait = Mode(0, 0);

struct ModesCase {
  const char* what;
  TerminalKind kind;
  std::vector<TerminalReport> events;
  std::string sentWhileRunning;
  std::string givenBack;  // the modes, and the shape after the normal screen is back
};

const std::vector<ModesCase> Cases = {
    {"all answered before the wait", Xterm,
     {Mode(2004, 2), Mode(1007, 1), Mode(1036, 2), Shape("2"), Attributes, FirstWait},
     "\x1B[?2004h\x1B[?1036h", "\x1B[?2004l\x1B[?1036l" + Leave + "\x1B[2 q"},
    {"found set for good, or fixed, or unknown: left alone", Xterm,
     {Mode(2004, 3), Mode(1007, 4), Mode(1036, 0), Shape("6"), Attributes},
     "", Leave + "\x1B[6 q"},
    {"no answer on xterm", Xterm, {FirstWait},
     "\x1B[?2004h\x1B[?1007h\x1B[?1036h", "\x1B[?2004l\x1B[?1007l\x1B[?1036l" + Leave},
    {"no answer elsewhere: bracketed paste only", Screen, {FirstWait}, "\x1B[?2004h",
     "\x1B[?2004l" + Leave},
    {"answers after the wait correct the way out", Xterm,
     {FirstWait, Mode(2004, 1), Mode(1007, 2), Mode(1036, 0), Shape("0"), Attributes},
     "\x1B[?2004h\x1B[?1007h\x1B[?1036h", "\x1B[?1007l" + Leave + "\x1B[0 q"},
    {"a late reset mode is set then", Screen, {FirstWait, Mode(1036, 2), Attributes},
     "\x1B[?2004h\x1B[?1036h", "\x1B[?2004l\x1B[?1036l" + Leave},
    {"the device attributes end the wait for answers", Screen,
     {Mode(1007, 2), Attributes, FirstWait}, "\x1B[?1007h\x1B[?2004h",
     "\x1B[?2004l\x1B[?1007l" + Leave},
    {"only the first answer for a mode counts", Xterm,
     {Mode(2004, 1), Mode(2004, 2), Attributes}, "\x1B[?1007h\x1B[?1036h",
     "\x1B[?1007l\x1B[?1036l" + Leave},
    // st, Alacritty and Konsole cannot tell a shape the user set: no name
    // stands in for an answer.
    {"st without a shape: left alone", St, {Attributes}, "\x1B[?2004h",
     "\x1B[?2004l" + Leave},
    {"kitty that cannot tell the shape: left alone", Kitty, {NoShape, Attributes},
     "\x1B[?2004h\x1B[?1007h\x1B[?1036h", "\x1B[?2004l\x1B[?1007l\x1B[?1036l" + Leave},
    {"the Linux console: its own form", LinuxConsole, {FirstWait}, "\x1B[?2004h",
     "\x1B[?2004l" + Leave + "\x1B[?0c"},
};

TEST(TerminalModes, EachModeAndTheCursorShapeGoBackAsFound) {
  TerminalModes modes;
  for (const ModesCase& c : Cases) {
    SCOPED_TRACE(c.what);
    StartTerminalModes(modes, c.kind, "");
    std::string sent;
    for (const TerminalReport& event : c.events)
      sent += event.kind == TerminalReport::ModeState && event.mode == 0 ? SettleTerminalModes(modes)
                                                                         : TerminalReported(modes, event);
    sent += SettleTerminalModes(modes);
    EXPECT_EQ(sent, c.sentWhileRunning);
    EXPECT_EQ(TerminalGivenBack(modes, true), Before + c.givenBack);
  }
}

TEST(TerminalModes, AfterAStopTheModesGivenBackAtItAreSetAgain) {
  TerminalModes modes;
  StartTerminalModes(modes, Xterm, "");
  TerminalReported(modes, Mode(2004, 2));
  TerminalReported(modes, Mode(1007, 1));
  TerminalReported(modes, Attributes);
  EXPECT_EQ(TerminalGivenBack(modes, false), Before + "\x1B[?2004l\x1B[?1036l" + Leave);
  EXPECT_EQ(ScreenTaken(modes),
            "\x1B[?1049h\x1B[?7l\x1B[?1000l\x1B[?1002l\x1B[?1003l\x1B[?1004l"
            "\x1B[?2004h\x1B[?1036h");
}

TEST(TerminalModes, TheCursorShapeIsLeftAloneWhenTheProgramNeverChangedIt) {
  TerminalModes modes;
  for (const TerminalKind& kind : {Xterm, Kitty, LinuxConsole}) {
    StartTerminalModes(modes, kind, "");
    TerminalReported(modes, Shape("2"));
    TerminalReported(modes, Attributes);
    const std::string givenBack = TerminalGivenBack(modes, false);
    EXPECT_EQ(givenBack.find(" q"), std::string::npos) << givenBack;
    EXPECT_EQ(givenBack.find("?0c"), std::string::npos) << givenBack;
  }
}

// The mode and shape queries while the normal screen is active (kitty
// answers the shape of the active screen), the probe on the alternate
// screen, the device attributes last: their answer fences the others.
TEST(TerminalModes, TheStartAsksOnTheNormalScreenProbesOnTheAlternateAndEndsWithTheAttributes) {
  TerminalModes modes;
  const std::string queries = "\x1B[?2004$p\x1B[?1007$p\x1B[?1036$p\x1BP$q q\x1B\\";
  const std::string screen = "\x1B[?1049h\x1B[?7l\x1B[?1000l\x1B[?1002l\x1B[?1003l\x1B[?1004l";
  EXPECT_EQ(StartTerminalModes(modes, Xterm, CharsetProbe),
            queries + screen + "\x1B[1;1H\xC3\xA9\x1B[6n\x1B[1;1H\x1B[K" + "\x1B[c");
  EXPECT_FALSE(modes.complete);
  TerminalReported(modes, Attributes);
  EXPECT_TRUE(modes.complete);
  EXPECT_EQ(StartTerminalModes(modes, Xterm, ""), queries + screen + "\x1B[c");
  // GNU screen answers no shape query and would show its body as text.
  EXPECT_EQ(StartTerminalModes(modes, Screen, ""),
            "\x1B[?2004$p\x1B[?1007$p\x1B[?1036$p" + screen + "\x1B[c");

  EXPECT_EQ(StartTerminalModes(modes, LinuxConsole, ""), screen);
  EXPECT_TRUE(modes.complete) << "nothing to wait for";
}

TEST(TerminalModes, TheKindOfTerminalComesFromTerm) {
  TerminalModes modes;
  struct Case {
    const char* term;
    bool xterm, linuxConsole, gnuScreen;
  };
  const Case cases[] = {
      {"xterm", true, false, false},
      {"xterm-256color", true, false, false},
      {"xterm-kitty", true, false, false},
      {"alacritty", false, false, false},
      {"st-256color", false, false, false},
      {"tmux-256color", false, false, false},
      {"screen.xterm-256color", false, false, true},
      {"linux", false, true, false},
      {nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalKind kind = KindOfTerminal(c.term);
    SCOPED_TRACE(c.term != nullptr ? c.term : "(unset)");
    EXPECT_EQ(kind.xterm, c.xterm);
    EXPECT_EQ(kind.linuxConsole, c.linuxConsole);
    EXPECT_EQ(kind.gnuScreen, c.gnuScreen);
  }
}

// Where the way out could not put a changed shape back (no answer: rxvt,
// screen, st, Alacritty, Konsole), the program leaves the shape as it found
// it.
TEST(TerminalModes, TheCursorShapeIsChangedOnlyWhereItCanBeGivenBack) {
  TerminalModes modes;
  for (const TerminalKind& kind : {Screen, St, Alacritty, Kitty, Xterm}) {
    StartTerminalModes(modes, kind, "");
    EXPECT_FALSE(CursorShapeCanBeGivenBack(modes));
    TerminalReported(modes, NoShape);
    EXPECT_FALSE(CursorShapeCanBeGivenBack(modes)) << "could not tell its shape";
    TerminalReported(modes, Shape("2"));
    EXPECT_TRUE(CursorShapeCanBeGivenBack(modes)) << "told its shape";
  }
  StartTerminalModes(modes, LinuxConsole, "");
  EXPECT_TRUE(CursorShapeCanBeGivenBack(modes));
}

// No answer, no shape: the presenter, told so at the start, sends none, and
// neither does the way out. A told shape comes back on the normal screen.
TEST(TerminalModes, NoShapeIsSentWithoutAnAnswerAndAToldOneComesBackAfterTheAlternateScreen) {
  TerminalModes modes;
  for (const bool told : {false, true}) {
    SCOPED_TRACE(told ? "told" : "not told");
    StartTerminalModes(modes, St, "");
    if (told) TerminalReported(modes, Shape("4"));
    TerminalReported(modes, Attributes);
    Presenter presenter = PresenterFor(25, 80, false);
    presenter.shapeAllowed = CursorShapeCanBeGivenBack(modes);
    Cursor = CursorState{5, 5, true, 12, 13};
    const std::string shown = PresentScreen(presenter, Encoding{});
    const std::string givenBack = TerminalGivenBack(modes, presenter.shapeChanged);
    if (!told) {
      EXPECT_EQ(shown.find(" q"), std::string::npos);
      EXPECT_EQ(givenBack.find(" q"), std::string::npos);
    } else {
      EXPECT_NE(shown.find("\x1B[3 q"), std::string::npos);
      EXPECT_GT(givenBack.find("\x1B[4 q"), givenBack.find("\x1B[?1049l"));
      EXPECT_EQ(givenBack.substr(givenBack.size() - 5), "\x1B[4 q");
    }
  }
  Cursor = CursorState{1, 1, false, 6, 7};
}

// libvterm, as the end-to-end tests' terminal, answers the queries: bracketed
// paste reset (it knows the mode), 1007 and 1036 unknown, a blinking block.
TEST(TerminalModes, LibvtermsAnswersGoThroughTheDecoder) {
  TerminalModes modes;
  VTerm* vterm = vterm_new(25, 80);
  vterm_set_utf8(vterm, 1);
  vterm_screen_reset(vterm_obtain_screen(vterm), 1);
  const std::string queries = StartTerminalModes(modes, Xterm, "");
  vterm_input_write(vterm, queries.data(), queries.size());
  char answers[256];
  const size_t length = vterm_output_read(vterm, answers, sizeof answers);
  vterm_free(vterm);

  KeyDecoder decoder;
  decoder.answersExpected = true;
  FeedKeyBytes(decoder, Encoding{}, reinterpret_cast<const uint8_t*>(answers), length, 0);
  std::string sent;
  TerminalReport report{};
  while (TakeTerminalReport(decoder, report)) sent += TerminalReported(modes, report);
  EXPECT_TRUE(modes.complete);
  TerminalKey key{};
  EXPECT_FALSE(PeekDecodedKey(decoder, key, 0)) << "an answer typed as a key";
  EXPECT_EQ(sent, "\x1B[?2004h");
  EXPECT_EQ(TerminalGivenBack(modes, true), Before + "\x1B[?2004l" + Leave + "\x1B[1 q");
}

}  // namespace
