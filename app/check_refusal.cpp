// Why the viewer refuses a document, in plain words and with the place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/document_check.h"
#include "screen/screen.h"

namespace {

const std::string Refused = "refused: ";

// "!" is accepted after any number: a number whose error goes when its
// marks of one kind become "!" failed on that mark. A leading "&" starts a
// number of its own and stays.
char FailedMark(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r");
  const std::size_t from = first != std::string::npos && text[first] == '&' ? first + 1 : 0;
  for (const char mark : {'%', '&', '@'}) {
    std::string accepted = text;
    for (std::size_t i = from; i < accepted.size(); ++i)
      if (accepted[i] == mark) accepted[i] = '!';
    double value = 0;
    if (NumericValue(accepted, value)) return mark;
  }
  return '\0';
}

// The default stands for '@', the one other mark FailedMark can return; callers must deal with
// '\0' first, or it would get that text too.
std::string MarkRequirement(char mark) {
  switch (mark) {
    case '%':
      return "a whole number from -32768 to 32767, written without point or exponent";
    case '&':
      return "a whole number that fits 32 bits, written without point or exponent";
    default:
      return "a number without exponent and with at most four digits after the point";
  }
}

std::string NumberRefusal(const std::string& heading) {
  const char mark = FailedMark(heading);
  if (mark == '\0') return "the number at the start of the line is too large";
  return "the number at the start of the line does not meet the type mark \"" + std::string(1, mark) +
         "\" after it, which asks for " + MarkRequirement(mark);
}

std::string HeadingRefusal(int storedLine, const DocumentFile& file) {
  const int lineNo = FileLineOf(storedLine);
  std::string heading;
  const std::string where = "line " + std::to_string(lineNo) + ": " + Refused;
  // TestHeading also fills heading, which both messages use, so it has to run before either is
  // built.
  if (TestHeading(FileLine(file, lineNo), heading) == HeadingKind::TooShort)
    return where + "the heading \"" + heading + "\" keeps only three characters; its entry needs four";
  return where + NumberRefusal(heading);
}

}  // namespace

std::string Refusal(const LoadOutcome& outcome, const DocumentFile& file) {
  const std::size_t count = file.lines.size();
  const std::string lines = std::to_string(count) + (count == 1 ? " line" : " lines");
  switch (outcome.failure) {
    case LoadFailure::TooFewLines:
      return Refused + "the file has " + lines + "; the viewer needs at least 36, for it skips lines 9 to 35";
    case LoadFailure::TooManyLines:
      // Title lines are stored too, so only the skipped ones are subtracted: a file of 2,500 lines
      // has 2,473 to store.
      return Refused + "the file has " + lines + ", " + std::to_string(count - SkippedLines) +
             " to store; the viewer stores at most " + std::to_string(MaxStoredLines) +
             " (a file of at most " + std::to_string(MaxStoredLines + SkippedLines) + " lines)";
    case LoadFailure::BadHeading:
      return HeadingRefusal(outcome.lineNo, file);
    case LoadFailure::NoEntry:
      return Refused + "no line makes a contents entry";
    case LoadFailure::OutOfMemory:
      return Refused + "memory ran out while the file was read";
    default:
      return Refused + "the file cannot be read";
  }
}

// The causes are tested from the outside in: the path, the kind of file, its size, then permission
// to open it. The size comes after the kind because it is a byte count to rely on only for an
// ordinary file.
std::string UnreadableRefusal(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return Refused + "the file cannot be opened: " + std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return Refused + "not an ordinary file";
  if (static_cast<unsigned long long>(status.st_size) > MaxDocumentBytes)
    return Refused + "the file has " + std::to_string(status.st_size) + " bytes; the viewer reads at most " +
           std::to_string(MaxDocumentBytes);
  // O_NONBLOCK keeps the open from hanging if a pipe has taken the file's place since stat.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return Refused + "the file cannot be opened: " + std::strerror(errno);
  close(descriptor);
  return Refused + "the file cannot be read";
}
