// quorval --import: a document as editors save it (UTF-8 with or without a
// byte-order mark, or CP866; line ends CR LF, LF or CR) written as a new
// file in the form the viewer reads, CP866 with CR LF, and then checked.
#include <cerrno>
#include <cstring>

#include "app/app.h"
#include "app/document_check.h"
#include "screen/screen.h"

namespace {

// As much as the check reads: far more than any document converts from.
constexpr std::size_t ImportReadLimit = 64 * MaxDocumentBytes;

std::string Reason(FileRead read) {
  if (read == FileRead::NotOrdinary) return "not an ordinary file";
  return std::strerror(errno);
}

// "CR LF", "LF", "CR", or the kinds met, in that order, for a mixed file.
std::string LineEnds(std::string_view bytes) {
  bool crlf = false, lf = false, cr = false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
      crlf = true;
      ++at;
    } else if (bytes[at] == '\r') {
      cr = true;
    } else if (bytes[at] == '\n') {
      lf = true;
    }
  }
  std::string kinds;
  for (const auto& [met, name] : {std::pair{crlf, "CR LF"}, std::pair{lf, "LF"}, std::pair{cr, "CR"}})
    if (met) kinds += (kinds.empty() ? "" : ", ") + std::string(name);
  if (kinds.empty()) return "no line end";
  return (kinds.find(',') == std::string::npos ? "line ends " : "line ends mixed: ") + kinds;
}

std::string FormName(const TextForm& form) {
  if (!form.utf8) return "CP866";
  return form.byteOrderMark ? "UTF-8 with a byte-order mark" : "UTF-8";
}

}  // namespace

int ImportDocument(const std::string& source, const std::string& target, std::vector<std::string>& report,
                   std::string& error) {
  report.clear();
  TextFile read;
  const FileRead result = ReadOrdinaryFile(source, ImportReadLimit, read);
  if (result != FileRead::Read) {
    error = "cannot read " + source + ": " + Reason(result);
    return 2;
  }
  if (read.bytes.size() > ImportReadLimit) {
    error = source + " has more than " + std::to_string(ImportReadLimit) + " bytes, far more than a document";
    return 2;
  }
  const TextForm form = FormOfText(read.bytes);
  std::vector<LineReplacements> replacements;
  const std::string converted = ConvertToDocument(read.bytes, form.utf8, &replacements);
  switch (CreateFileWith(target, converted)) {
    case NewFile::Written:
      break;
    case NewFile::Exists:
      error = target + " exists: the import writes only a new file, never over one nor through a link";
      return 2;
    case NewFile::CannotCreate:
      error = "cannot create " + target + ": " + std::strerror(errno);
      return 2;
    case NewFile::CannotWrite:
      error = "cannot write " + target + ": " + std::strerror(errno) + "; it is removed again";
      return 2;
  }
  report.push_back("import: " + Cp866OfText(source) + ", " + FormName(form) + ", " + LineEnds(read.bytes) +
                   "; written to " + Cp866OfText(target) + " in CP866 with line ends CR LF");
  for (const LineReplacements& line : replacements) {
    std::string text;
    for (const std::string& replaced : line.replaced) text += (text.empty() ? "" : ", ") + replaced;
    report.push_back("line " + std::to_string(line.lineNo) + ": " + text);
  }
  std::vector<std::string> check;
  const int status = CheckFile(target.c_str(), check);
  report.insert(report.end(), check.begin(), check.end());
  return status;
}
