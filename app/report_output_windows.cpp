// The reports of the command line and its messages, on Windows: in wide
// characters to a console, as UTF-8 when redirected (screen/windows_calls.h).
// A report is written in one piece when it ends.
#include <cerrno>
#include <cstring>

#include "app/app.h"
#include "screen/windows_calls.h"

namespace {

std::string Report;

}  // namespace

void ReportText(std::string_view text) { Report += text; }

bool FinishReport(std::string& why) {
  if (WriteStandardText(false, Report)) return true;
  why = std::strerror(errno);
  return false;
}

void ErrorText(std::string_view text) { WriteStandardText(true, text); }
