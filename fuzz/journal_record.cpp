// The life's journal as it is kept beside the save: any text is read or refused without a crash,
// and a journal that is read writes out as a text that reads back to the same journal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/Journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadsBackAsWritten<game::JournalRecord>(
      std::string(reinterpret_cast<const char*>(data), size), game::Journal::ReadRecord, "journal");
  return 0;
}
