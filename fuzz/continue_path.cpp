// The whole Continue path: a saved life as the store holds it (the save record, and what is kept
// beside it: the extras, the seed key, the journal), Continue, a few frames, a pause; whatever the
// store held, what the pause wrote loads again, every key of it.
//
// The input is the save record's text, then, each after a byte 0x1E, the texts of SV.extra,
// SV.seed and Journal; a key the input does not reach is not in the store.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/GameController.h"
#include "core/Journal.h"
#include "core/LifeExtras.h"
#include "core/SavedLife.h"
#include "core/SeededLife.h"
#include "platform/LifeSeed.h"

namespace {

const char* const kKeys[] = {"SV", game::LifeExtras::kKey, game::kSeedKey, game::kJournalKey};

console::Console& Game() {
  static console::Console& c = []() -> console::Console& {
    console::Console& kept = fuzz::KeptConsole();
    // One scene build per input: the scene files need not be parsed again each time.
    kept.game().runtime().KeepParsedScenes();
    return kept;
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  console::Console& c = Game();
  platform::PrefsStore& prefs = c.game().prefs();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t end = input.find('\x1e', at);
    parts.push_back(input.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos || parts.size() == std::size(kKeys)) break;
    at = end + 1;
  }
  prefs.DeleteKey("SV.corrupt");
  prefs.DeleteKey(game::SeededLife::kSetAsideKey);
  for (size_t k = 0; k < std::size(kKeys); ++k) {
    prefs.DeleteKey(std::string(kKeys[k]) + ".corrupt");
    if (k < parts.size())
      prefs.SetString(kKeys[k], parts[k]);
    else
      prefs.DeleteKey(kKeys[k]);
  }
  // "Continue" is the game scene loaded with a save in the store; loading it from the game scene
  // itself spares a second scene build per input.
  c.game().runtime().LoadScene("GameScene");
  fuzz::Must(c, "frames 3");
  fuzz::Must(c, "event pause");

  const std::string saved = prefs.GetString("SV").value_or("");
  game::GameController::Save record;
  if (auto errors = game::GameController::ReadSave(saved, record); !errors.empty())
    fuzz::Broken("the save written after Continue does not load: " + errors[0]);
  std::vector<std::string> faults;
  game::LifeExtras::Load(prefs, faults);
  if (!faults.empty()) fuzz::Broken("the extras written after Continue do not load: " + faults[0]);
  if (auto seed = prefs.GetString(game::kSeedKey)) {
    platform::LifePosition position;
    if (auto errors = game::SeededLife::ReadKey(*seed, saved, position); !errors.empty())
      fuzz::Broken("the seed key written after Continue does not load: " + errors[0]);
  }
  if (auto journal = prefs.GetString(game::kJournalKey)) {
    game::JournalRecord kept;
    if (auto errors = game::Journal::ReadRecord(*journal, kept); !errors.empty())
      fuzz::Broken("the journal written after Continue does not load: " + errors[0]);
  }
  fuzz::DropLog(c);
  return 0;
}
