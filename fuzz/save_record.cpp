// The save record: any text is read or refused without a crash, and a record that is read writes
// out as a text that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/GameController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::GameController;
  fuzz::ReadsBackAsWritten<GameController::Save>(
      std::string(reinterpret_cast<const char*>(data), size), GameController::ReadSave, "record");
  return 0;
}
