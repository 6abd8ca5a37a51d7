// --import's converter on arbitrary bytes, read as UTF-8 where they are and
// as CP866 elsewhere, with the load and the check behind it: what it writes
// has CR LF line ends alone, no FFh where the source was UTF-8, converts to
// itself again, and either loads or is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_check.h"
#include "document/document.h"
#include "fuzz_directory.h"

namespace {

bool OnlyCrLf(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) return false;
    if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) return false;
  }
  return true;
}

// A refusal of the report's own, not one of the document's lines that says
// so: "refused: ..." or "line N: refused: ...", or that nothing opens.
bool Refused(const std::vector<std::string>& report) {
  for (const std::string& line : report) {
    std::size_t at = 0;
    if (line.rfind("line ", 0) == 0) {
      at = line.find_first_not_of("0123456789", 5);
      if (at == std::string::npos || line.compare(at, 2, ": ") != 0) continue;
      at += 2;
    }
    if (line.compare(at, 9, "refused: ") == 0 || line.rfind("nothing to read: ", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TextForm form = FormOfText(bytes);
  std::vector<LineReplacements> replacements;
  const std::string converted = ConvertToDocument(bytes, form.utf8, &replacements);
  if (!OnlyCrLf(converted)) std::abort();
  if (form.utf8 && converted.find('\xFF') != std::string::npos) std::abort();
  if (ConvertToDocument(converted, false) != converted) std::abort();
  int previous = 0;
  for (const LineReplacements& line : replacements) {
    if (line.lineNo <= previous || line.replaced.empty()) std::abort();
    previous = line.lineNo;
  }

  LoadOutcome outcome;
  const bool loads = LoadDocumentText(converted, DocLines, &outcome);
  if (!loads && outcome.failure == LoadFailure::None) std::abort();
  WriteFuzzFile("k73qv.txt", reinterpret_cast<const uint8_t*>(converted.data()), converted.size());
  std::vector<std::string> report;
  const int status = CheckDocument(FuzzDirectory() + "k73qv.txt", report);
  if (status == 0 ? !loads || Refused(report) : !Refused(report)) std::abort();
  if (report.empty() || report.back().rfind("summary: ", 0) != 0) std::abort();
  return 0;
}
