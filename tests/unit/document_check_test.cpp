#include "app/document_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "tests/unit/scratch_directory.h"

// The report of quorval --check on small documents, each made to show one
// refusal or one kind of warning, and on the sample that ships.
namespace {

const std::string FileName = "k73qv.txt";

// Eight title lines, the 27 lines the loader drops (file lines 9 to 35),
// then the body from file line 36.
std::vector<std::string> WithBody(const std::vector<std::string>& body) {
  std::vector<std::string> lines;
  // No filler line begins with a number, so neither block adds an entry or a finding: what a test
  // sees comes from its body or from the line it replaces.
  for (int k = 1; k <= 8; ++k) lines.push_back("Title line " + std::to_string(k));
  for (int k = 9; k <= 35; ++k) lines.push_back("dropped " + std::to_string(k));
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

// Each line gets an end, the last one too, so the file has as many lines as the vector. Passing
// "\n" makes a document with line feeds alone.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// A body the viewer shows without a warning: a sub-entry and its text.
const std::vector<std::string> CleanBody = {"1.1 Heading", "text"};

std::string Document(std::vector<std::string> body) { return Join(WithBody(body)); }

// Puts text in place of file line lineNo, counted from 1, which must lie within lines. It changes
// a copy, so the caller's vector stays as it was.
std::string Replaced(std::vector<std::string> lines, int lineNo, const std::string& text) {
  lines[static_cast<std::size_t>(lineNo - 1)] = text;
  return Join(lines);
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The refusal and warning lines of a report.
std::vector<std::string> Findings(const std::vector<std::string>& report) {
  std::vector<std::string> findings;
  // Leaves out the file, entry and summary lines. The colon in "refused: " matters: the summary of
  // a refused document reads "summary: refused, ..." and must not count as a finding.
  for (const std::string& line : report)
    if (line.find(": warning: ") != std::string::npos || line.find("refused: ") != std::string::npos ||
        StartsWith(line, "nothing to read: "))
      findings.push_back(line);
  return findings;
}

// GoogleTest makes a new fixture for each test, so a test starts with an empty report. Within one
// test the cases share the report and rely on CheckDocument starting it afresh.
class DocumentCheckTest : public ::testing::Test {
 protected:
  int Check(const std::string& bytes) {
    directory.Write(FileName, bytes);
    return CheckDocument(directory.Prefix() + FileName, report);
  }

  ScratchDirectory directory;
  std::vector<std::string> report;
};

struct Case {
  const char* name;
  std::string bytes;
  // 0 when the document loads, with or without warnings; 1 when it is refused or when none of its
  // entries opens.
  int status;
  // The starts of the refusal and warning lines, all of them, in order.
  std::vector<std::string> findings;
};

// The limits are tried at their edges: 131072 bytes pass and 131073 do not; 35 lines are too few;
// 35 + 2449 = 2484 lines leave 2457 after the 27 dropped, one above the 2456 that fit. A top-level
// entry that does not open is reported only if text stands under it, so "1.0 ONE" with 1.1 right
// after it is silent. Blank lines and a line of C4h bytes do not count as text.
TEST_F(DocumentCheckTest, EachFaultIsReportedAtItsLineWithTheViewersVerdict) {
  std::string largest = Document(CleanBody);
  largest += std::string(MaxDocumentBytes - largest.size(), 'y');
  // In "a row cut" the entry is three blanks, "1.1. ", 72 letters and " end": 3 + 5 + 72 + 4 = 84
  // characters against 80. The section title holds 70, so a heading of 4 + 66 passes and one of 4
  // + 67 gets a warning. An indent uses up part of the line's 80 characters: 20 + 4 + 56 = 80, so
  // 56 of the 60 letters are left. A lone carriage return ends a line, which moves the third body
  // line from 38 to 39; a lone line feed does not, and two of them give one warning.
  const std::vector<Case> cases = {
      {"clean", Document(CleanBody), 0, {}},
      {"Ctrl-Z and a line end after it", Document(CleanBody) + "\x1A\r\n", 0, {}},
      {"131072 bytes", largest, 0, {"line 38: warning: the line is "}},
      {"131073 bytes",
       largest + "y",
       1,
       {"refused: the file has 131073 bytes; the viewer reads at most 131072"}},
      {"35 lines", Join(WithBody({})), 1, {"refused: the file has 35 lines; the viewer needs at least 36"}},
      {"2484 lines",
       Document(std::vector<std::string>(2449, "1.1 Heading")),
       1,
       {"refused: the file has 2484 lines, 2457 to store; the viewer stores at most 2456"}},
      {"LF line ends",
       Join(WithBody(CleanBody), "\n"),
       1,
       {"refused: its lines end in line feeds alone, where the viewer reads CP866 with every line ended by a "
        "carriage return; convert it with \"quorval --import "}},
      {"Ctrl-Z in the skipped block",
       Replaced(WithBody(CleanBody), 20, std::string(1, '\x1A') + "dropped 20"),
       1,
       {"refused: the file has 19 lines;", "line 20: warning: the text after the Ctrl-Z byte is ignored"}},
      {"a percentage with a point",
       Document({"1.1 Heading", "text", "2.5% of it"}),
       1,
       {"line 38: refused: the number at the start of the line does not meet the type mark \"%\""}},
      {"a number too large",
       Document({"1.1 Heading", "text", "1E999 x"}),
       1,
       {"line 38: refused: the number at the start of the line is too large"}},
      {"a bad number in the title block",
       Replaced(WithBody(CleanBody), 3, "40000% x"),
       1,
       {"line 3: refused: the number at the start of the line does not meet the type mark \"%\""}},
      {"three characters",
       Document({"1.1 Heading", "text", "2 x."}),
       1,
       {"line 38: refused: the heading \"2 x\" keeps only three characters"}},
      {"no entry", Document({"text"}), 1, {"refused: no line makes a contents entry"}},
      {"a letter dropped",
       Document({"3.0\x8F\x90\x80\x82\x80 text", "text"}),
       0,
       {"line 36: warning: the entry drops the fourth character \"\x8F\" of the heading: \"3.0. "
        "\x90\x80\x82\x80 TEXT\""}},
      {"a digit dropped",
       Document({"1.123 Heading", "text"}),
       0,
       {"line 36: warning: the entry drops the fourth character \"2\""}},
      {"a list item",
       Document({"9)  Item", "1.1 Heading", "text"}),
       0,
       {"line 36: warning: the line becomes an entry but looks like a list item: \"9) . ITEM\""}},
      {"a time",
       Document({"12.30 Lunch", "text"}),
       0,
       {"line 36: warning: the entry drops the fourth character \"3\"",
        "line 36: warning: the line becomes an entry but looks like a time"}},
      {"a date",
       Document({"2003 \xA3\xAE\xA4", "1.1 Heading", "text"}),
       0,
       {"line 36: warning: the entry drops the fourth character \"3\"",
        "line 36: warning: the line becomes an entry but looks like a date: \"200. \x83\x8E\x84\""}},
      {"a token",
       Document({"1.1 Heading", "text", "  1) first item."}),
       0,
       {"line 38: warning: no entry only because the line holds \"1)\": \"1) first item.\""}},
      {"a row cut",
       Document({"1.1 " + std::string(72, 'x') + " end", "text"}),
       0,
       {"line 36: warning: the entry is 84 characters long and is cut at 80",
        "line 36: warning: the heading is longer than the section title shows: \"1.1 " +
            std::string(64, 'X') + "...\""}},
      {"a long title",
       Document({"1.1 " + std::string(67, 'x'), "text"}),
       0,
       {"line 36: warning: the heading is longer than the section title shows"}},
      {"a title 70 long", Document({"1.1 " + std::string(66, 'x'), "text"}), 0, {}},
      {"a title past the record",
       Document({std::string(20, ' ') + "1.1 " + std::string(60, 'x'), "text"}),
       0,
       {"line 36: warning: the heading is longer than the section title shows: \"1.1 " +
        std::string(56, 'X') + "\""}},
      {"a long line",
       Document({"1.1 Heading", std::string(81, 't')}),
       0,
       {"line 37: warning: the line is 81 characters long; the screen shows 80"}},
      {"text that cannot open",
       Document({"1.0 ONE", "", "text", "1.1 Heading", "text"}),
       0,
       {"line 36: warning: the entry does not open, so its text from line 38 cannot be read: \"1.0. ONE\""}},
      {"top-level entries that open or hold nothing",
       Document({"1.0 ONE", "1.1 Heading", "text", "5.0 FIVE", "text"}),
       0,
       {}},
      {"a heading never shown",
       Replaced(WithBody(CleanBody), 20, "2.0 Hidden"),
       0,
       {"line 20: warning: a heading in lines 9 to 35 is never shown: \"2.0 Hidden\""}},
      {"an empty section",
       Document({"1.1 Heading", "   ", "1.2 Next", "text"}),
       0,
       {"line 36: warning: the section has no text: \"   1.1. Heading\""}},
      {"a section of a rule line",
       Document({"1.1 Heading", "\xC4\xC4\xC4\xC4", "1.2 Next", "text"}),
       0,
       {"line 36: warning: the section has no text"}},
      {"the last section empty",
       Document({"1.1 Heading", "text", "1.2 Last"}),
       0,
       {"line 38: warning: the section has no text"}},
      {"text after Ctrl-Z",
       Document(CleanBody) + "\x1A"
                             "more",
       0,
       {"line 38: warning: the text after the Ctrl-Z byte is ignored"}},
      {"a lone LF, twice",
       Document({"1.1 Heading", "te\nxt", "more\ntext"}),
       0,
       {"line 37: warning: a line feed without a carriage return: editors may number the lines otherwise"}},
      {"a lone CR",
       Document({"1.1 Heading", "te\rxt", "2.0% x"}),
       1,
       {"line 39: refused: the number at the start of the line does not meet the type mark \"%\"",
        "line 37: warning: a carriage return without a line feed"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(c.bytes), c.status) << c.name;
    const std::vector<std::string> findings = Findings(report);
    // Must be an ASSERT, for the loop below indexes both vectors by the same i. On a mismatch the
    // test ends here and the later cases are not run.
    ASSERT_EQ(findings.size(), c.findings.size()) << c.name << ": " << ::testing::PrintToString(findings);
    // The refusal first, then the warnings by line.
    for (std::size_t i = 0; i < findings.size(); ++i)
      EXPECT_TRUE(StartsWith(findings[i], c.findings[i]))
          << c.name << ": " << findings[i] << "\nexpected " << c.findings[i];
  }
}

// Each finding whole: where, what, and what to write instead.
TEST_F(DocumentCheckTest, EachFindingSaysWhatToWriteInstead) {
  const std::string path = directory.Prefix() + FileName;
  const std::string convert = "where the viewer reads CP866 with every line ended by a carriage return; convert it "
                              "with \"quorval --import " + path + "\" (\"quorval " + path +
                              "\" converts it in memory, but an installed k73qv.txt must be converted)";
  // The advice under DefaultOpen, where 3.0 and 5.0 are the top-level entries that open. It
  // changes with the OPEN setting, as the next test shows.
  const std::string readOnly = "text is read only as a sub-entry (\"1.1 Title\") or under 3.0 or 5.0 (or an entry "
                               "that an OPEN line in quorval.cfg names)";
  // Each line is 12 + 50 characters and CR LF, 64 bytes, so 2449 of them make 156736 bytes and
  // break the byte limit together with the line limit. Both refusals must come, not just the
  // first.
  std::vector<std::string> overLimits(2449, "1.1 Heading " + std::string(50, 'x'));
  const std::string overBoth = Document(overLimits);
  // Назначение, in CP866
  const std::string purpose = "\x8D\xA0\xA7\xAD\xA0\xE7\xA5\xAD\xA8\xA5";
  // Lookalikes are told apart: a tab after "3" is reported, while a row of numbers parted by tabs
  // is not, and 2.10 after 2.9 gets no warning about a time, as 12.30 does above. The line limit
  // also holds for a document in UTF-8, counted as converted: 2449 body lines again give 2457 to
  // store. When no entry opens, the status is 1 though no line says "refused", and the "nothing to
  // read" line comes after the warnings.
  const std::vector<Case> cases = {
      {"a tab after the number",
       Document({"1.1 Heading", "text", "2.1\tACL"}),
       0,
       {"line 38: warning: the number is followed by a tab, which is no blank, so the line makes no entry: "
        "\"2.1\tACL\"; write \"2.1 ACL\""}},
      {"a tab after the number of an entry",
       Document({"1.1 Heading", "text", "  2.1\t\tACL lists", "text"}),
       0,
       {"line 38: warning: the number is followed by a tab, which the section title and the export keep (it shows "
        "as \t): \"2.1\t\tACL lists\"; write \"2.1 ACL lists\""}},
      {"a tab after a whole number, and tabs in a table of numbers",
       Document({"1.1 Heading", "text", "3\tRules", "100\t200\t300"}),
       0,
       {"line 38: warning: the number is followed by a tab, which is no blank, so the line makes no entry: "
        "\"3\tRules\"; write \"3 Rules\""}},
      {"a number of four characters run into its title",
       Document({"1.1 Heading", "text", "2.10Ten", "2.5kg"}),
       0,
       {"line 38: warning: the number runs into the text, so the line makes no entry: \"2.10Ten\"; write "
        "\"2.10 Ten\"",
        "line 39: warning: the number runs into the text, so the line makes no entry: \"2.5kg\"; write \"2.5 kg\""}},
      {"a number run into its title",
       Document({"1.1 Heading", "text", "1.2" + purpose}),
       0,
       {"line 38: warning: the number runs into the text, so the line makes no entry: \"1.2" + purpose +
        "\"; write \"1.2 " + purpose + "\""}},
      {"a number run into the title of an entry",
       Document({"1.1Heading text", "text"}),
       0,
       {"line 36: warning: the entry drops the fourth character \"H\" of the heading: \"   1.1. eading text\"; "
        "write \"1.1 Heading text\""}},
      {"2.10 after 2.9, a heading and no time",
       Document({"2.9 Ninth", "text", "2.10 Tenth", "text"}),
       0,
       {"line 38: warning: the entry drops the fourth character \"0\" of the heading: \"   2.1. Tenth\"; \"2.10\" "
        "shows as \"2.1.\": number in three characters and a blank, N.1 to N.9 under each N.0"}},
      {"a top-level entry that does not open",
       Document({"1.0 ONE", "text", "1.1 Heading", "text"}),
       0,
       {"line 36: warning: the entry does not open, so its text from line 37 cannot be read: \"1.0. ONE\"; " +
        readOnly}},
      {"nothing opens",
       Document({"1.0 ONE", "text"}),
       1,
       {"line 36: warning: the entry does not open, so its text from line 37 cannot be read: \"1.0. ONE\"; " +
            readOnly,
        "nothing to read: no entry opens, so the viewer shows none of the text; " + readOnly}},
      {"a heading in lines 9 to 35",
       Replaced(WithBody(CleanBody), 20, "2.0 Hidden"),
       0,
       {"line 20: warning: a heading in lines 9 to 35 is never shown: \"2.0 Hidden\"; those lines are never shown "
        "(the sample keeps the file's history there): move it to line 36 or after"}},
      {"a list item",
       Document({"9)  Item", "1.1 Heading", "text"}),
       0,
       {"line 36: warning: the line becomes an entry but looks like a list item: \"9) . ITEM\"; reword it so that "
        "it does not begin with a number"}},
      {"a token",
       Document({"1.1 Heading", "text", "1) item"}),
       0,
       {"line 38: warning: no entry only because the line holds \"1)\": \"1) item\"; if it is a heading, reword "
        "it without \"1)\""}},
      {"a row cut",
       Document({"1.1 " + std::string(72, 'x') + " end", "text"}),
       0,
       {"line 36: warning: the entry is 84 characters long and is cut at 80: \"   1.1. " + std::string(72, 'x') +
            "\"; shorten the heading by 4",
        "line 36: warning: the heading is longer than the section title shows: \"1.1 " + std::string(64, 'X') +
            "...\"; shorten it to 70 characters"}},
      {"a long line",
       Document({"1.1 Heading", std::string(81, 't')}),
       0,
       {"line 37: warning: the line is 81 characters long; the screen shows 80; break it in two"}},
      {"an empty section",
       Document({"1.1 Heading", "1.2 Next", "text"}),
       0,
       {"line 36: warning: the section has no text: \"   1.1. Heading\"; write its text below the heading"}},
      {"text after Ctrl-Z",
       Document(CleanBody) + "\x1Amore",
       0,
       {"line 38: warning: the text after the Ctrl-Z byte is ignored; remove the Ctrl-Z byte"}},
      {"a lone LF",
       Document({"1.1 Heading", "te\nxt"}),
       0,
       {"line 37: warning: a line feed without a carriage return: editors may number the lines otherwise than the "
        "viewer; end every line with CR LF, as quorval --import does"}},
      {"every limit broken",
       overBoth,
       1,
       {"refused: the file has " + std::to_string(overBoth.size()) +
            " bytes; the viewer reads at most 131072; shorten the document",
        "refused: the file has 2484 lines, 2457 to store; the viewer stores at most 2456 (a file of at most 2483 "
        "lines); shorten the document"}},
      {"too few lines",
       Join(WithBody({})),
       1,
       {"refused: the file has 35 lines; the viewer needs at least 36, for it skips lines 9 to 35; keep lines 1 to 8 "
        "for the title and begin the text at line 36"}},
      {"no entry",
       Document({"text"}),
       1,
       {"refused: no line makes a contents entry; begin the sections with headings such as \"1.0 Title\" and "
        "\"1.1 Title\""}},
      {"a percentage with a point",
       Document({"1.1 Heading", "text", "2.5% of it"}),
       1,
       {"line 38: refused: the number at the start of the line does not meet the type mark \"%\" after it, which "
        "asks for a whole number from -32768 to 32767, written without point or exponent; begin the line with a "
        "word, or write the number otherwise"}},
      {"three characters",
       Document({"1.1 Heading", "text", "2 x."}),
       1,
       {"line 38: refused: the heading \"2 x\" keeps only three characters; its entry needs four; give it a longer "
        "title"}},
      {"UTF-8", Document({"1.1 Заголовок", "текст"}), 1, {"refused: the file is in UTF-8, " + convert}},
      {"UTF-8 with a byte-order mark, in ASCII",
       "\xEF\xBB\xBF" + Document(CleanBody),
       1,
       {"refused: the file is in UTF-8, with a byte-order mark, " + convert}},
      {"UTF-8 with line feeds alone",
       Join(WithBody({"1.1 Заголовок", "текст"}), "\n"),
       1,
       {"refused: the file is in UTF-8, and its lines end in line feeds alone, " + convert}},
      {"UTF-8 too long even converted",
       Join(WithBody(std::vector<std::string>(2449, "1.1 Заголовок")), "\n"),
       1,
       {"refused: the file is in UTF-8, and its lines end in line feeds alone, " + convert,
        "refused: converted, the file has 2484 lines, 2457 to store; the viewer stores at most 2456 (a file of at "
        "most 2483 lines); shorten the document"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(c.bytes), c.status) << c.name;
    EXPECT_EQ(Findings(report), c.findings) << c.name;
  }
}

// The top-level entries that open are those the OPEN setting names; the
// summary counts the entries that open.
TEST_F(DocumentCheckTest, CountsTheEntriesThatOpenByTheOpenSetting) {
  // Six body lines make 41 file lines, and less the 27 dropped ones 14 are stored, whatever the
  // setting. Both top-level entries have text, so each one that stays shut adds a warning.
  const std::string bytes = Document({"1.0 ONE", "text", "2.0 TWO", "text", "2.1 Sub", "text"});
  struct OpenCase {
    OpenSetting open;
    int status;
    const char* summary;
  };
  // By default just 2.1 opens, as a sub-entry. {true, {}} opens all three, so no warning is left;
  // naming 2.0 opens it beside 2.1 and leaves 1.0 shut.
  for (const OpenCase& c :
       {OpenCase{DefaultOpen, 0, "summary: loads, 14 lines stored, 3 entries, 1 open, 2 warnings"},
        OpenCase{{true, {}}, 0, "summary: loads, 14 lines stored, 3 entries, 3 open, 0 warnings"},
        OpenCase{{false, {"2.0"}}, 0, "summary: loads, 14 lines stored, 3 entries, 2 open, 1 warning"}}) {
    OpenEntries = c.open;
    EXPECT_EQ(Check(bytes), c.status);
    EXPECT_EQ(report.back(), c.summary);
  }
  // 7.0 is no entry of the document, yet the advice must list it: it repeats what the setting
  // names, not what was found.
  OpenEntries = OpenSetting{false, {"2.0", "7.0"}};
  Check(bytes);
  // Index 0 is the file line, 1 to 3 are the three entries, and 4 is the warning about 1.0, the
  // one entry left shut.
  EXPECT_EQ(report[1], "line 36: entry, does not open: 1.0. ONE");
  EXPECT_EQ(report[2], "line 38: entry, opens: 2.0. TWO");
  EXPECT_NE(report[4].find("; text is read only as a sub-entry (\"1.1 Title\") or under the entries the OPEN line "
                           "in quorval.cfg names (2.0, 7.0)"),
            std::string::npos)
      << report[4];
  // The setting outlives the test, and other tests expect 3.0 and 5.0 to open. The checks above
  // are EXPECTs, which go on after a failure; an ASSERT there would return before this line and
  // leave the changed setting behind.
  OpenEntries = DefaultOpen;
}

TEST_F(DocumentCheckTest, ListsTheContentsByFileLineWithWhetherEachOpens) {
  ASSERT_EQ(Check(Replaced(WithBody({"3.0 Rules", "text", "   3.1 First rule", "text"}), 3, "2.0 Title")), 0);
  // The order is fixed: the file, the entries by line, the warnings, the summary. Top-level
  // headings are shown in capitals, sub-entries in their own case behind three blanks, and each
  // number gets a point after it.
  const std::vector<std::string> expected = {
      "file: " + directory.Prefix() + FileName,
      "line 3: entry, does not open: 2.0. TITLE",
      "line 36: entry, opens: 3.0. RULES",
      "line 38: entry, opens:    3.1. First rule",
      "line 3: warning: the entry does not open, so its text from line 4 cannot be read: \"2.0. TITLE\"; text is "
      "read only as a sub-entry (\"1.1 Title\") or under 3.0 or 5.0 (or an entry that an OPEN line in quorval.cfg "
      "names)",
      "summary: loads, 12 lines stored, 3 entries, 2 open, 1 warning",
  };
  EXPECT_EQ(report, expected);
}

TEST_F(DocumentCheckTest, AFileThatCannotBeReadIsRefusedWithTheReason) {
  // Nothing has been written yet, so the file is missing; this must come before a directory of the
  // same name is made.
  EXPECT_EQ(CheckDocument(directory.Prefix() + FileName, report), 1);
  const std::vector<std::string> missing = {
      "file: " + directory.Prefix() + FileName,
      "refused: the file cannot be opened: No such file or directory",
      "summary: refused, 0 lines stored, 0 entries, 0 warnings",
  };
  EXPECT_EQ(report, missing);

  std::filesystem::create_directory(directory.Prefix() + FileName);
  EXPECT_EQ(CheckDocument(directory.Prefix() + FileName, report), 1);
  // Also shows that CheckDocument replaces the lines of the call before: appended, they would make
  // six.
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[1], "refused: not an ordinary file");
}

// Runs without the fixture, for the sample is read where it lies in DATA_DIR. The expected line
// numbers, 55 and 421, belong to the sample's present text: adding or removing lines above them
// means changing them here.
TEST(DocumentCheckSample, TheBundledSampleLoadsAndItsKnownFaultsAreFound) {
  std::vector<std::string> report;
  EXPECT_EQ(CheckDocument(std::string(DATA_DIR) + "/" + FileName, report), 0);
  ASSERT_GE(report.size(), 3u);
  // 1.0 ОБЩИЕ ПОЛОЖЕНИЯ, a top-level entry that does not open
  EXPECT_EQ(report[1],
            "line 55: entry, does not open: 1.0. \x8E\x81\x99\x88\x85 \x8F\x8E\x8B\x8E\x86\x85\x8D\x88\x9F");
  EXPECT_TRUE(Findings(report).size() > 0);
  std::size_t entries = 0;
  for (const std::string& line : report) {
    EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    // The comma in ": entry, " picks the lines of the contents and passes over the warnings,
    // though those speak of entries too.
    if (line.find(": entry, ") != std::string::npos) ++entries;
  }
  // 2.10: its number loses its last digit in the contents.
  EXPECT_NE(std::find_if(report.begin(), report.end(),
                         [](const std::string& line) {
                           return StartsWith(line,
                                             "line 421: warning: the entry drops the fourth character \"0\"");
                         }),
            report.end());
  EXPECT_TRUE(StartsWith(report.back(), "summary: loads, ")) << report.back();
  // The blank before the number keeps a count of 5 from matching the end of 15, so the summary
  // must agree with the entries listed.
  EXPECT_NE(report.back().find(" " + std::to_string(entries) + " entries, "), std::string::npos)
      << report.back();
}

}  // namespace
