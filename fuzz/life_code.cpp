// A life's code as a player types or pastes it: any text is read or refused with one of the
// code's own faults, without a crash; a code that is read puts its keys in a store unchanged,
// and that store exports a code that reads back to the very same keys.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "core/LifeCode.h"
#include "platform/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::LifeCode;
  const std::string code(reinterpret_cast<const char*>(data), size);
  std::vector<std::pair<std::string, std::string>> keys;
  const game::LifeCodeResult read = LifeCode::Read(code, keys);
  if (!read.ok()) {
    if (read.kind == game::LifeCodeResult::NoLife || read.kind == game::LifeCodeResult::NotSaved)
      fuzz::Broken("a code was refused as " + LifeCode::Describe(read));
    return 0;
  }
  platform::MemoryPrefsStore prefs;
  if (!LifeCode::Import(prefs, code).ok()) fuzz::Broken("a code that reads does not import");
  for (const auto& [key, text] : keys)
    if (prefs.GetString(key) != text) fuzz::Broken("the import changed the key " + key);
  std::string again;
  if (!LifeCode::Export(prefs, again).ok()) fuzz::Broken("an imported life does not export");
  std::vector<std::pair<std::string, std::string>> reread;
  if (const game::LifeCodeResult r = LifeCode::Read(again, reread); !r.ok())
    fuzz::Broken("an exported code does not read back: " + LifeCode::Describe(r));
  if (reread != keys) fuzz::Broken("a life changed on its way through a code");
  return 0;
}
