// The document store: line records of the document, the contents list
// derived from its numbered headings, and the lines of the open section.
//
// Every array is indexed from 1; index 0 exists and is never used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A line record: exactly 80 CP866 bytes; shorter text is padded with blanks,
// longer text is cut.
constexpr int RecordLength = 80;
using LineRecord = std::array<char, RecordLength>;
using LineList = std::vector<LineRecord>;

extern LineList DocLines;
extern LineList TocLines;
extern std::vector<int16_t> TocLineNo;
extern LineList SectionLines;
// Second copies of document lines 819 and 1,638, read by the section builder.
extern LineRecord SideBuffer819;
extern LineRecord SideBuffer1638;

// Contents rows 1 to 10 are header rows; entries start at row 11.
constexpr int16_t FirstContentsEntry = 11;

// The limits of a document: its size, and the lines it may store.
constexpr std::size_t MaxDocumentBytes = 131072;
constexpr int16_t MaxStoredLines = 2456;
// File lines 1 to 8 are the title block; lines 9 to 35 are read and never
// stored, so that stored line k > 8 is file line k + 27.
constexpr int TitleLines = 8;
constexpr int SkippedLines = 27;

inline constexpr LineRecord BlankRecord = [] {
  LineRecord blanks{};
  for (char& blank : blanks) blank = ' ';
  return blanks;
}();

inline LineRecord ToRecord(std::string_view text) {
  LineRecord record = BlankRecord;
  text.copy(record.data(), RecordLength);
  return record;
}
// All 80 characters, trailing blanks included.
std::string RecordText(const LineRecord& record);

// A text file read into memory, and the position of the next unread byte.
struct TextFile {
  // The bytes read from the file, when it was opened by the functions below.
  std::unique_ptr<char[]> storage;
  // The bytes to read: up to the first Ctrl-Z, which ends the file (nothing
  // after it is read). The file's own storage, or bytes that a caller gives
  // and that outlive the reading.
  std::string_view bytes;
  std::size_t position = 0;
  // No NUL lies between position and stop, so that a line is searched for
  // its CR alone; the reads move it on once they pass it.
  std::size_t stop = 0;
  // The bytes are only the start of a longer file: a line that runs to
  // their end is cut, and is not read at all.
  bool cut = false;
  // The last line read that held NUL bytes, without them.
  std::string joined;
};
// What became of reading a file: read, or why not. Only an ordinary file is
// read, and opening never waits (a FIFO of that name would hold it).
enum class FileRead { Read, CannotOpen, NotOrdinary, CannotRead };
// The bytes of the ordinary file at path, at most limit + 1 of them (one
// more shows that the file is longer), into file.storage and file.bytes as
// they are, Ctrl-Z and all; errno tells why it could not be opened or read.
FileRead ReadOrdinaryFile(const std::string& path, std::size_t limit, TextFile& file);
// Opens the file at path for ReadOrdinaryFile: a descriptor in binary mode
// and the file's size, or why not (errno tells); never waits, and opens only
// an ordinary file.
FileRead OpenOrdinaryFile(const std::string& path, int& descriptor, std::size_t& size);
// Closes what OpenOrdinaryFile opened, errno kept.
void CloseOrdinaryFile(int descriptor);
// Opens and reads path; false when it cannot be opened or read, or when it
// is longer than maxSize bytes.
bool OpenTextFile(const std::string& path, std::size_t maxSize, TextFile& file);
// Opens path and reads no more than its first limit bytes; false when it
// cannot be opened or read.
bool OpenTextFileStart(const std::string& path, std::size_t limit, TextFile& file);
// Makes file.bytes as they stand the file to read, from its start; cut: they
// are only the start of a longer file.
void StartReading(TextFile& file, bool cut);
// The end-of-file test: no byte left, or the next byte is Ctrl-Z.
inline bool AtEndOfFile(const TextFile& file) { return file.position >= file.bytes.size(); }
// ReadTextLine for any line: with NUL bytes, LF before its CR, or no CR.
bool ReadAnyLine(TextFile& file, std::string_view& line);
// The next line by the line rules, valid until the next read; false when
// asked at the end of the file, or for the line that the end of a cut file
// cuts. Nearly every line of a document ends in a CR before the next NUL,
// with no LF kept just before that CR: such a line takes one search, here,
// where the load's loop has it at hand.
inline bool ReadTextLine(TextFile& file, std::string_view& line) {
  if (AtEndOfFile(file)) return false;
  const std::size_t start = file.position;
  if (file.stop >= start) {
    const char* from = file.bytes.data() + start;
    const void* found = std::memchr(from, '\r', file.stop - start);
    if (found != nullptr) {
      const std::size_t end = start + static_cast<std::size_t>(static_cast<const char*>(found) - from);
      if (end == start || file.bytes[end - 1] != '\n') {
        line = std::string_view(from, end - start);
        file.position = end + 1 < file.bytes.size() && file.bytes[end + 1] == '\n' ? end + 2 : end + 1;
        return true;
      }
    }
  }
  return ReadAnyLine(file, line);
}

// The value of the number at the start of text; false when it is an error.
bool NumericValue(std::string_view text, double& value);
// NumericValue's two readings, for the tests that hold one to the other:
// the short one, which takes only plain numbers of up to 15 digits and
// declines (false) anything else, and the full one, which takes any text.
bool ShortNumericValue(std::string_view text, double& value);
bool FullNumericValue(std::string_view text, double& value);
bool IsPlainHeading(std::string_view text);
// The first token of the exclusion list, in the list's order, that occurs
// in text; nullptr when none does.
const std::string* ExclusionTokenIn(const std::string& text);
// What the heading rules make of a line: the first test it fails, in the
// rules' order, or Heading. TooShort fails the load: it passed every test
// with only three characters left.
enum class HeadingKind { NotNumbered, BadNumber, NoBlank, Excluded, TooShort, Heading };
// heading is the line as the tests leave it: trimmed, one final "." removed.
HeadingKind TestHeading(const std::string& lineText, std::string& heading);
// The contents row of a heading that passed the tests, before it is cut to a
// record; false when its number is an error.
bool ContentsRow(std::string heading, std::string& row);
// The document line, all 80 characters, of a contents entry's heading.
std::string HeadingLine(int16_t entry);
// Offers one document line to the contents builder, which appends an entry
// to TocLines and TocLineNo for a heading; false fails the load. The loader
// puts the ten header rows in place first, so the first entry is row 11.
bool ScanHeading(std::string_view lineText, int16_t lineNo);

// Why a load failed, and the stored line whose heading failed it.
enum class LoadFailure { None, Unreadable, TooLarge, TooFewLines, TooManyLines, BadHeading, NoEntry, OutOfMemory };
struct LoadOutcome {
  LoadFailure failure = LoadFailure::None;
  int16_t lineNo = 0;
};
// Reads the document at path into lines (DocLines) and builds the contents;
// false when the load failed (the store is then left empty, as at start-up),
// with the reason in outcome when one is asked for.
bool ReadDocument(const std::string& path, LineList& lines, LoadOutcome* outcome = nullptr);
// The same load from bytes already read (a document of at most
// MaxDocumentBytes; longer bytes fail as TooLarge).
bool LoadDocumentText(std::string_view bytes, LineList& lines, LoadOutcome* outcome = nullptr);
// ReadDocument for a file that may be written as editors save it: one in
// UTF-8 or with line feeds alone is first converted in memory, as
// ConvertToDocument does, and the limits apply to the converted text.
bool ReadAnyDocument(const std::string& path, LineList& lines, LoadOutcome* outcome = nullptr);

// ---- Documents as editors save them ------------------------------------------

// The most bytes a file may have that could still convert into a document:
// each character of one takes at most three bytes in UTF-8.
constexpr std::size_t LongestConvertible = 3 * MaxDocumentBytes + 3;

// How a text is written, as far as reading it as a document goes; only the
// bytes before a Ctrl-Z count, as only they are read.
struct TextForm {
  bool byteOrderMark = false;  // starts with the UTF-8 byte-order mark
  // Valid UTF-8 that holds a byte above 7Fh, or a byte-order mark: not CP866.
  bool utf8 = false;
  // Line feeds and not one carriage return: the viewer would read one line.
  bool lineFeedsOnly = false;
  bool carriageReturns = false;
  bool lineFeeds = false;
};
TextForm FormOfText(std::string_view bytes);
// Whether a document in this form must be converted before it is read.
inline bool NeedsConversion(const TextForm& form) { return form.utf8 || form.lineFeedsOnly; }

// The characters of one line that CP866 lacks, each once, with what was
// written for them: "U+00AB as \"<<\"", in the order met.
struct LineReplacements {
  int lineNo = 0;
  std::vector<std::string> replaced;
};
// The text as the viewer reads it: CP866 and every line ended by CR LF. The
// line ends of the source, CR LF, LF or CR, each become CR LF. From UTF-8
// (fromUtf8), without a byte-order mark: a character CP866 lacks becomes
// its nearest ("<<" for «, "--" for —, else "?"), a no-break space a blank
// (never FFh, the viewer's colour switch), a byte that is no UTF-8 "?", and
// each line that held such a character is told in replacements when given.
// CP866 text keeps its bytes, FFh included.
std::string ConvertToDocument(std::string_view bytes, bool fromUtf8,
                              std::vector<LineReplacements>* replacements = nullptr);
// Appends what a document in CP866 holds for a Unicode character: its own
// byte, true; or, where CP866 lacks it, the nearest text, false. Never a
// byte below 20h for a character that is none, nor FFh.
bool AppendCp866(char32_t character, std::string& out);
// Text that is valid UTF-8 in CP866, as ConvertToDocument writes characters;
// any other text as it is.
std::string Cp866OfText(std::string_view text);

void BuildSection(int16_t index, LineList& lines);
