// The save record: any text is read or refused without a crash, and a record that is read writes
// out as a text that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/GameController.h"
#include "platform/Reflect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::GameController;
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameController::Save record;
  if (!GameController::ReadSave(text, record).empty()) return 0;
  const std::string written = platform::WriteValue(record).dump();
  GameController::Save again;
  if (auto errors = GameController::ReadSave(written, again); !errors.empty())
    fuzz::Broken("a written record does not read back: " + errors[0]);
  if (platform::WriteValue(again).dump() != written)
    fuzz::Broken("a record changed on its way through a save: " + written);
  return 0;
}
