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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile(ConfigName, data, size);
  FakeReset();
  ColourSet = DefaultColours;
  try {
    ReadConfigFile(FuzzDirectory() + ConfigName);
  } catch (const FakeProgramFailed& failure) {
    if (failure.report.empty()) std::abort();
  }
  return 0;
}
