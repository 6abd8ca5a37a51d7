// The reports of the command line and its messages, on POSIX systems: the
// bytes through the C library's streams.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/app.h"

void ReportText(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// A report lost to a full disk or a closed output shows only when the
// stream is flushed and closed.
bool FinishReport(std::string& why) {
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  const int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (flushed && closed) return true;
  why = std::strerror(flushed ? errno : error);
  return false;
}

void ErrorText(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }
