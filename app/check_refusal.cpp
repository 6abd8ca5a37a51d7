// Why the viewer refuses a document, in plain words, with the place and
// what to write instead.
#include <cerrno>
#include <cstring>

#include "app/document_check.h"
#include "screen/screen.h"

namespace {

// Turns each way a document can fail into report text that holds the word "refused: ", what is
// wrong and, where the document can be mended, what to change. Report calls ReadRefusal when the
// file could not be read, FormRefusal and LimitRefusals on the bytes before any load, and Refusal
// only once the loader itself has failed. Nothing is printed here; an empty result from
// FormRefusal or LimitRefusals means that there is nothing to refuse.
const std::string Refused = "refused: ";
const std::string Shorten = "; shorten the document";

// "!" is accepted after any number: a number whose error goes when its
// marks of one kind become "!" failed on that mark. A leading "&" starts a
// number of its own and stays.
char FailedMark(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r");
  // A text of blanks alone gives npos, which must be ruled out before it is used as an index.
  const std::size_t from = first != std::string::npos && text[first] == '&' ? first + 1 : 0;
  for (const char mark : {'%', '&', '@'}) {
    // Each mark is tried on a fresh copy, so that one kind is replaced at a time. For "40000%
    // Title" the first round tests "40000! Title"; if NumericValue takes that, the number failed
    // only by its "%", and that mark is returned.
    std::string accepted = text;
    for (std::size_t i = from; i < accepted.size(); ++i)
      if (accepted[i] == mark) accepted[i] = '!';
    double value = 0;
    if (NumericValue(accepted, value)) return mark;
  }
  // No single kind of mark explains the failure; NumberRefusal reads this as a number too large in
  // itself.
  return '\0';
}

std::string MarkRequirement(char mark) {
  switch (mark) {
    case '%':
      return "a whole number from -32768 to 32767, written without point or exponent";
    case '&':
      return "a whole number that fits 32 bits, written without point or exponent";
    // Reached for "@" alone, since NumberRefusal deals with '\0' before it asks.
    default:
      return "a number without exponent and with at most four digits after the point";
  }
}

std::string NumberRefusal(const std::string& heading) {
  const char mark = FailedMark(heading);
  const std::string fix = "; begin the line with a word, or write the number otherwise";
  if (mark == '\0') return "the number at the start of the line is too large" + fix;
  return "the number at the start of the line does not meet the type mark \"" + std::string(1, mark) +
         "\" after it, which asks for " + MarkRequirement(mark) + fix;
}

std::string HeadingRefusal(int storedLine, const DocumentFile& file) {
  const int lineNo = FileLineOf(storedLine);
  std::string heading;
  const std::string where = "line " + std::to_string(lineNo) + ": " + Refused;
  // The test is run again on the same line, both to fill heading, which the messages quote, and to
  // tell a title that is too short from a number that fails.
  if (TestHeading(FileLine(file, lineNo), heading) == HeadingKind::TooShort)
    return where + "the heading \"" + heading +
           "\" keeps only three characters; its entry needs four; give it a longer title";
  return where + NumberRefusal(heading);
}

std::string Counted(std::size_t count, bool whole, const char* one, const char* more) {
  // When only the start of the file was read, the count is a lower bound: the text says "more
  // than" and takes the plural even for 1.
  return std::string(whole ? "" : "more than ") + std::to_string(count) + " " + (count == 1 && whole ? one : more);
}

}  // namespace

std::string FormRefusal(const DocumentFile& file, const std::string& path) {
  std::string what;
  if (file.form.utf8) what = file.form.byteOrderMark ? "the file is in UTF-8, with a byte-order mark" : "the file is in UTF-8";
  // Both faults share one refusal: "the file is in UTF-8, and its lines end in line feeds alone".
  if (file.form.lineFeedsOnly) what += std::string(what.empty() ? "" : ", and ") + "its lines end in line feeds alone";
  if (what.empty()) return "";
  return Refused + what + ", where the viewer reads CP866 with every line ended by a carriage return; " +
         "convert it with \"quorval --import " + path + "\" (\"quorval " + path +
         "\" converts it in memory, but an installed k73qv.txt must be converted)";
}

std::vector<std::string> LimitRefusals(const DocumentFile& file, const std::string& subject) {
  std::vector<std::string> refusals;
  const std::string has = Refused + subject + " has ";
  // A file not read whole is refused here whatever its count, because bytes holds only its
  // beginning.
  if (!file.whole || file.bytes.size() > MaxDocumentBytes)
    refusals.push_back(has + Counted(file.bytes.size(), file.whole, "byte", "bytes") +
                       "; the viewer reads at most " + std::to_string(MaxDocumentBytes) + Shorten);
  const std::size_t count = file.lines.size();
  const std::string lines = Counted(count, file.whole, "line", "lines");
  // The line numbers 8, 9, 35 and 36 in the last refusal below are written out as text; they must
  // change together with TitleLines and SkippedLines.
  const std::size_t mostLines = MaxStoredLines + SkippedLines;
  // The subtraction cannot wrap, as count is above SkippedLines here. The empty words passed to
  // Counted leave the number and one blank before "to store".
  if (count > mostLines)
    refusals.push_back(has + lines + ", " + Counted(count - SkippedLines, file.whole, "", "") +
                       "to store; the viewer stores at most " + std::to_string(MaxStoredLines) +
                       " (a file of at most " + std::to_string(mostLines) + " lines)" + Shorten);
  // A file of line feeds alone is one line: its refusal says why.
  if (count < static_cast<std::size_t>(TitleLines + SkippedLines + 1) && !file.form.lineFeedsOnly)
    refusals.push_back(has + lines +
                       "; the viewer needs at least 36, for it skips lines 9 to 35; keep lines 1 to 8 for "
                       "the title and begin the text at line 36");
  return refusals;
}

std::string Refusal(const LoadOutcome& outcome, const DocumentFile& file) {
  switch (outcome.failure) {
    case LoadFailure::BadHeading:
      return HeadingRefusal(outcome.lineNo, file);
    case LoadFailure::NoEntry:
      return Refused + "no line makes a contents entry; begin the sections with headings such as \"1.0 Title\" "
                       "and \"1.1 Title\"";
    case LoadFailure::OutOfMemory:
      return Refused + "memory ran out while the file was read";
    case LoadFailure::TooLarge:
    case LoadFailure::TooFewLines:
    case LoadFailure::TooManyLines: {
      // Told by LimitRefusals before the load; here only if the two disagree.
      const std::vector<std::string> limits = LimitRefusals(file, "the file");
      // One limit is enough here, for the loader reports a single failure; an empty list falls
      // through to the general text.
      if (!limits.empty()) return limits.front();
      return Refused + "the file cannot be read";
    }
    default:
      return Refused + "the file cannot be read";
  }
}

std::string ReadRefusal(FileRead read) {
  switch (read) {
    case FileRead::CannotOpen:
      // errno must still be the one the failed read left, so call this straight after
      // ReadDocumentFile, before anything that could set it.
      return Refused + "the file cannot be opened: " + std::strerror(errno);
    case FileRead::NotOrdinary:
      return Refused + "not an ordinary file";
    default:
      return Refused + "the file cannot be read: " + std::strerror(errno);
  }
}
