// The records across lives: any text is read or refused without a crash, and records that are
// read write out as a text that reads back to the same records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/LifeRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadsBackAsWritten<game::LifeRecords>(
      std::string(reinterpret_cast<const char*>(data), size), game::ReadRecords, "set of records");
  return 0;
}
