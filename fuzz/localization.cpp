// The localization table: any file is read or refused with its faults, never a crash.
#include "platform/Localization.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::LocalizationTable table;
  try {
    table.ReadFiles(
        {{"Localization/fuzz.csv", std::string(reinterpret_cast<const char*>(data), size)}});
  } catch (const platform::LocalizationError&) {
  }
  return 0;
}
