// The configuration reader on an arbitrary configuration file. A bad colour
// value stops the program with a report, which the fake device throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/config.h"
#include "fake/fake_device.h"
#include "fuzz_directory.h"

namespace {

const std::string ConfigName = "quorval.cfg";

bool Stops(const ConfigExamination& examination) {
  if (!examination.readError.empty()) return true;
  for (const ConfigFinding& finding : examination.findings)
    if (finding.stops) return true;
  return false;
}

}  // namespace

// The check's examination of the same file agrees with the reader: it finds
// a value that stops the program exactly when the reader stops, and the
// same entries that open.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile(ConfigName, data, size);
  FakeReset();
  ColourSet = DefaultColours;
  OpenEntries = DefaultOpen;
  bool stopped = false;
  try {
    ReadConfigFile(FuzzDirectory() + ConfigName);
  } catch (const FakeProgramFailed& failure) {
    if (failure.report.empty()) std::abort();
    stopped = true;
  }
  ConfigExamination examination;
  ExamineConfigFile(FuzzDirectory() + ConfigName, examination);
  if (Stops(examination) != stopped) std::abort();
  if (!stopped && (examination.open.all != OpenEntries.all || examination.open.numbers != OpenEntries.numbers))
    std::abort();
  return 0;
}
