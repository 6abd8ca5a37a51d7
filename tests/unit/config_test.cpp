/*
 * Checks how a configuration file sets the globals ColourSet and OpenEntries, what an examination
 * of such a file reports, and how the program's directory follows from its path. The fixture
 * writes quorval.cfg into a scratch directory and reads it from there. Lines of the wrong form
 * leave the settings as they were, while a bad or too large number stops the program, which the
 * fake turns into an exception carrying the report. Settings stay from one read to the next, so
 * the loops over cases first put back the defaults they compare against.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fake/fake_device.h"
#include "scratch_directory.h"

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    ColourSet = DefaultColours;
    OpenEntries = DefaultOpen;
  }
  // The settings are globals of the whole test program, so they are put back for the tests of
  // other fixtures too.
  void TearDown() override {
    ColourSet = DefaultColours;
    OpenEntries = DefaultOpen;
  }

  // Reads a configuration file of these lines, each ended by CR LF.
  void ReadColours(const std::string& lines) {
    directory.Write("quorval.cfg", lines);
    ReadConfigFile(directory.Prefix() + "quorval.cfg");
  }

  ScratchDirectory directory;
};

// The four colours as one text, for comparisons that show what differs.
std::string Shown(const ColourSetRecord& c) {
  return std::to_string(c.statusAttr) + "," + std::to_string(c.textAttr) + "," +
         std::to_string(c.markAttr) + "," + std::to_string(c.keyBarAttr);
}

TEST_F(ConfigTest, ColourLinesSetAllFourColours) {
  struct Case {
    const char* file;
    ColourSetRecord colours;
  };
  const ColourSetRecord defaults = DefaultColours;
  // Blanks between digits drop out, so "1 2" is 12; text after a number is ignored, and a field
  // without a number is 0. Halves round to the even number: 27.5 gives 28, 26.5 gives 26, and
  // -32768.5 gives -32768, which still fits. A line needs three commas, a fifth field is ignored,
  // and the last complete line wins, so a later "COLOR 1,2,3" changes nothing. The byte 0x1A ends
  // the file; its literal is split because the C of COLOR would be read as another hex digit.
  const Case cases[] = {
      {"COLOR 112,7,15,78\r\n", {112, 7, 15, 78}},
      {"color 1,2,3,4\r\n", defaults},
      {" COLOR 1,2,3,4\r\n", defaults},
      {"COLOR1,2,3,4\r\n", defaults},
      {"; COLOR 1,2,3,4\r\n", defaults},
      {"COLORS 1,2,3,4\r\n", defaults},
      {"COLOR 1,2,3\r\n", defaults},
      {"COLOR ,,,\r\n", {0, 0, 0, 0}},
      {"COLOR 1 2 , 3 4 , 5 6 , 7 8\r\n", {12, 34, 56, 78}},
      {"COLOR 27.5,26.5,-0.5,1.5\r\n", {28, 26, 0, 2}},
      {"COLOR -1.5,-2.5,2.5000001,-32768.5\r\n", {-2, -2, 3, -32768}},
      {"COLOR 1,2,3,4,5\r\n", {1, 2, 3, 4}},
      {"COLOR 7x,abc,,9 cyan\r\n", {7, 0, 0, 9}},
      {"COLOR 1,2,3,4\r\nComment\r\nCOLOR 5,6,7,8\r\n", {5, 6, 7, 8}},
      {"COLOR 5,6,7,8\r\nCOLOR 1,2,3\r\n", {5, 6, 7, 8}},
      {"COLOR 300,-32768,32767,&H10\r\n", {300, -32768, 32767, 16}},
      {"COLOR 1,2,3,4", {1, 2, 3, 4}},
      {"COLOR 1,2,3,4\x1A"
       "COLOR 5,6,7,8\r\n",
       {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ColourSet = DefaultColours;
    ReadColours(c.file);
    EXPECT_EQ(Shown(ColourSet), Shown(c.colours)) << c.file;
  }
}

std::string Shown(const OpenSetting& open) {
  std::string text = open.all ? "ALL" : "";
  for (const std::string& number : open.numbers) text += (text.empty() ? "" : ",") + number;
  return text;
}

// Only a line that starts with OPEN and a blank counts; its items are ALL
// or numbers of three characters, and the last line that names one wins.
TEST_F(ConfigTest, OpenLinesNameTheTopLevelEntriesThatOpen) {
  struct Case {
    const char* file;
    const char* open;
  };
  // An item that is neither ALL nor a three-character number is dropped, as 10 and x are in "OPEN
  // 1.0, 10, x, 2.0". A line left without items, such as "OPEN 10,1.00,1", has no effect, so the
  // default or an earlier line stays.
  const Case cases[] = {
      {"", "3.0,5.0"},
      {"OPEN 3.0,5.0\r\n", "3.0,5.0"},
      {"OPEN ALL\r\n", "ALL"},
      {"OPEN  1.0 , 7.0,  9.0 \r\n", "1.0,7.0,9.0"},
      {"OPEN 1.0, 10, x, 2.0\r\n", "1.0,2.0"},
      {"OPEN 10,1.00,1\r\n", "3.0,5.0"},
      {"OPEN\r\n", "3.0,5.0"},
      {"open 1.0\r\n", "3.0,5.0"},
      {" OPEN 1.0\r\n", "3.0,5.0"},
      {"OPEN1.0\r\n", "3.0,5.0"},
      {"OPEN all\r\n", "3.0,5.0"},
      {"OPEN 1.0\r\nOPEN 2.0\r\n", "2.0"},
      {"OPEN 1.0\r\nOPEN nothing\r\n", "1.0"},
      {"OPEN ALL\r\nCOLOR 1,2,3,4\r\n", "ALL"},
  };
  for (const Case& c : cases) {
    // Only OpenEntries is reset; ColourSet keeps what the last case sets, for the check after the
    // loop.
    OpenEntries = DefaultOpen;
    ReadColours(c.file);
    EXPECT_EQ(Shown(OpenEntries), c.open) << c.file;
  }
  // The colour line beside it still counts.
  EXPECT_EQ(Shown(ColourSet), "1,2,3,4");
}

// What the check reports of each line: the lines that look like settings
// but are ignored, the colours that read as 0, the values that stop the
// program; what the file sets.
TEST_F(ConfigTest, TheExaminationTellsEachLineThatDoesOtherwiseThanItSeems) {
  struct Case {
    const char* file;
    std::vector<std::string> findings;
  };
  // 7x gives no finding because it begins with a number, while an empty field is reported like a
  // word. An ignored line with all its fields is repeated in the right form as advice; one with
  // too few, such as "color1,2", gets a model line instead.
  const Case cases[] = {
      {"; colours\r\nCOLOR 48,27,30,48\r\nOPEN 3.0,5.0\r\n", {}},
      {"COLOR 7x,cyan,,48\r\n",
       {"1: the text colour \"cyan\" does not begin with a number, so it reads as 0 (black on black); write a number "
        "(the default is 27)",
        "1: the highlight colour \"\" does not begin with a number, so it reads as 0 (black on black); write a number "
        "(the default is 30)"}},
      {"COLOR 48,27,30\r\n",
       {"1: the colour line is ignored: it needs four numbers separated by three commas; write them as in "
        "\"COLOR 48,27,30,48\""}},
      {"color 1,2,3,4\r\n  COLOR 1,2,3,4\r\nCOLOR1,2,3,4\r\ncolor1,2\r\n",
       {"1: the line is ignored (not in capitals): \"color 1,2,3,4\"; write \"COLOR 1,2,3,4\"",
        "2: the line is ignored (a blank before it): \"  COLOR 1,2,3,4\"; write \"COLOR 1,2,3,4\"",
        "3: the line is ignored (no blank after it): \"COLOR1,2,3,4\"; write \"COLOR 1,2,3,4\"",
        "4: the line is ignored (not in capitals, no blank after it): \"color1,2\"; write four numbers, as in "
        "\"COLOR 48,27,30,48\""}},
      {"COLOR 40000,27,30,48\r\nCOLOR 48,2.5%,30,48\r\n",
       {"1: stops: the title row colour 40000 lies outside -32768 to 32767, which stops the viewer at its start; "
        "write a number from 0 to 255 (the default is 48)",
        "2: stops: the text colour \"2.5%\" is a bad number, which stops the viewer at its start; write a whole "
        "number (the default is 27)"}},
      {"OPEN 1.0,x\r\nOPEN none\r\nopen ALL\r\n",
       {"1: the OPEN line ignores \"x\": an entry is named by its number, such as \"3.0\", or ALL names every one",
        "2: the OPEN line is ignored: it names no number such as \"3.0\" and is not ALL; write \"OPEN 3.0,5.0\" or "
        "\"OPEN ALL\"",
        "3: the line is ignored (not in capitals): \"open ALL\"; write \"OPEN ALL\""}},
  };
  const std::string path = directory.Prefix() + "quorval.cfg";
  for (const Case& c : cases) {
    directory.Write("quorval.cfg", c.file);
    ConfigExamination examination;
    ExamineConfigFile(path, examination);
    std::vector<std::string> findings;
    for (const ConfigFinding& finding : examination.findings)
      findings.push_back(std::to_string(finding.lineNo) + ": " + (finding.stops ? "stops: " : "") + finding.text);
    EXPECT_EQ(findings, c.findings) << c.file;
    EXPECT_TRUE(examination.exists);
  }
  // Nothing is set by the examination itself.
  EXPECT_EQ(Shown(ColourSet), Shown(DefaultColours));
  EXPECT_EQ(Shown(OpenEntries), "3.0,5.0");

  directory.Write("quorval.cfg", "OPEN 2.0\r\nOPEN 1.0, 4.0\r\nOPEN x\r\n");
  ConfigExamination examination;
  ExamineConfigFile(path, examination);
  EXPECT_EQ(Shown(examination.open), "1.0,4.0");
  EXPECT_EQ(examination.openLineNo, 2);
  // The same examination is used again, so what it held of the previous file must give way to the
  // defaults.
  ExamineConfigFile(directory.Prefix() + "missing.cfg", examination);
  EXPECT_FALSE(examination.exists);
  EXPECT_EQ(Shown(examination.open), "3.0,5.0");
}

// A comment line of exactly `bytes` bytes, its CR LF included.
std::string CommentLine(std::size_t bytes) { return "; " + std::string(bytes - 4, 'x') + "\r\n"; }

// Only the first 64 KiB count. A colour line the bound cuts is dropped whole:
// cut short, "COLOR 9,9,9,95" would give 9 where the file says 95.
TEST_F(ConfigTest, OnlyTheFirst64KiBAreReadAndALineTheBoundCutsIsDropped) {
  constexpr std::size_t Bound = 64 * 1024;
  // Stands first in each file, so that 1,2,3,4 remains when the later colour line is dropped.
  const std::string earlier = "COLOR 1,2,3,4\r\n";
  const std::string line = "COLOR 9,9,9,95\r\n";
  const std::string beyond = CommentLine(100);
  struct Case {
    const char* name;
    std::string file;
    ColourSetRecord colours;
  };
  // The two colour lines are 15 and 16 bytes long. A comment of 65536 - 15 - 16 = 65505 bytes
  // makes the second end exactly at the bound. One byte more leaves only its LF outside, and it
  // still counts; three more leave "COLOR 9,9,9,9" inside and the 5 outside, so it is dropped. The
  // run of NUL bytes pushes the 5 out in the same way. With Ctrl-Z the file ends inside the bound,
  // so its last line counts even without CR LF.
  const Case cases[] = {
      {"line ends at the bound",
       earlier + CommentLine(Bound - earlier.size() - line.size()) + line + beyond, {9, 9, 9, 95}},
      {"bound between CR and LF",
       earlier + CommentLine(Bound - earlier.size() - line.size() + 1) + line + beyond, {9, 9, 9, 95}},
      {"bound before the last digit", earlier + CommentLine(Bound - earlier.size() - line.size() + 3) + line,
       {1, 2, 3, 4}},
      {"bound in a run of NUL bytes inside the line",
       earlier + "COLOR 9,9,9,9" + std::string(Bound, '\0') + "5\r\n", {1, 2, 3, 4}},
      {"line after the bound", earlier + CommentLine(Bound) + line, {1, 2, 3, 4}},
      {"Ctrl-Z before the bound ends the file", earlier + "COLOR 9,9,9,9\x1A" + CommentLine(Bound),
       {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    ColourSet = DefaultColours;
    ReadColours(c.file);
    EXPECT_EQ(Shown(ColourSet), Shown(c.colours)) << c.name;
  }
}

TEST_F(ConfigTest, ColourOutsideSixteenBitsStopsTheProgram) {
  // 32767.5 is out of range because it rounds to 32768, the even neighbour.
  for (const char* file : {"COLOR 40000,1,1,1\r\n", "COLOR 1,-32769,1,1\r\n",
                           "COLOR 1,1,32767.5,1\r\n", "COLOR 1,1,1,1E300\r\n"}) {
    try {
      ReadColours(file);
      // Reached only if the read did not throw. The failure is recorded without leaving the loop,
      // so the other files are still tried.
      ADD_FAILURE() << file << " was accepted";
    } catch (const FakeProgramFailed& failure) {
      EXPECT_NE(failure.report.find(directory.Prefix() + "quorval.cfg"), std::string::npos)
          << failure.report;
      EXPECT_NE(failure.report.find("outside"), std::string::npos) << failure.report;
    }
  }
}

TEST_F(ConfigTest, BadNumberInAColourLineStopsTheProgram) {
  try {
    ReadColours("comment\r\nCOLOR 48,2.5%,30,48\r\n");
    ADD_FAILURE() << "accepted";
  } catch (const FakeProgramFailed& failure) {
    // The comment line before it is counted too, which makes the colour line number 2.
    EXPECT_NE(failure.report.find("line 2 of " + directory.Prefix() + "quorval.cfg"),
              std::string::npos)
        << failure.report;
  }
  EXPECT_EQ(Shown(ColourSet), Shown(DefaultColours));
}

TEST_F(ConfigTest, MissingConfigurationKeepsTheDefaults) {
  ReadConfigFile(directory.Prefix() + "quorval.cfg");
  EXPECT_EQ(Shown(ColourSet), Shown(DefaultColours));
  // A directory of that name is passed over like a missing file.
  std::filesystem::create_directory(directory.Prefix() + "quorval.cfg");
  ReadConfigFile(directory.Prefix() + "quorval.cfg");
  EXPECT_EQ(Shown(ColourSet), Shown(DefaultColours));
}

TEST(ProgramDirTest, ProgramDirIsTheDirectoryOfTheProgramPath) {
  struct Case {
    const char* path;
    const char* directory;
  };
  // The result keeps the last slash, so a file name can be put straight behind it; a path without
  // a slash gives an empty text. The small letters qde are no marker.
  const Case cases[] = {
      {"/usr/local/lib/quorval/quorval", "/usr/local/lib/quorval/"},
      {"/quorval", "/"},
      {"quorval", ""},
      {"", ""},
      {"/home/ann/qde/quorval", "/home/ann/qde/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDirFor(c.path), c.directory) << c.path;
}

// The marker is a whole directory name, "QDE" or one ending in "-QDE"; the
// letters inside a longer name, or as the program's own name, are no marker.
TEST(ProgramDirTest, OnlyAWholeDirectoryNameIsTheDevelopmentMarker) {
  struct Case {
    const char* path;
    const char* directory;
  };
  // A marker makes the result empty even when it is not the last directory, as in the first path.
  // Letters before it count only with a hyphen between, so build_QDE is an ordinary name, and
  // letters after it, as in QDE-build, rule it out. The last part of the path is the program's own
  // name and is not looked at.
  const Case cases[] = {
      {"/home/ann/QDE/build/quorval", ""},
      {"/QDE/quorval", ""},
      {"/src/quorval/build-QDE/quorval", ""},
      {"/src/-QDE/quorval", ""},
      {"/home/ann/SQDEMO/quorval", "/home/ann/SQDEMO/"},
      {"/home/AQDEV/quorval", "/home/AQDEV/"},
      {"/home/ann/work.QDEx/quorval", "/home/ann/work.QDEx/"},
      {"/src/QDE-build/quorval", "/src/QDE-build/"},
      {"/src/build-QDEs/quorval", "/src/build-QDEs/"},
      {"/src/build_QDE/quorval", "/src/build_QDE/"},
      {"/home/ann/QDE", "/home/ann/"},
      {"/usr/bin/build-QDE", "/usr/bin/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDirFor(c.path), c.directory) << c.path;
}

}  // namespace
