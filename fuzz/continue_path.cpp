// The whole Continue path: a save text, Continue, a few frames, a pause; whatever the text held,
// the save the pause wrote loads again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/GameController.h"
#include "platform/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  console::Console* c = &fuzz::KeptConsole();
  std::string text(reinterpret_cast<const char*>(data), size);
  // The console's `prefs set` takes the rest of one line.
  for (char& ch : text)
    if (ch == '\n' || ch == '\r') ch = ' ';
  c->game().prefs().DeleteKey("SV.corrupt");
  c->game().prefs().SetString("SV", text);
  // "Continue" is the game scene loaded with a save in the store; loading it from the game scene
  // itself spares a second scene build per input.
  c->game().runtime().LoadScene("GameScene");
  fuzz::Must(*c, "frames 3");
  fuzz::Must(*c, "event pause");
  const std::string saved = c->game().prefs().GetString("SV").value_or("");
  game::GameController::Save record;
  if (auto errors = game::GameController::ReadSave(saved, record); !errors.empty())
    fuzz::Broken("the save written after Continue does not load: " + errors[0]);
  fuzz::DropLog(*c);
  return 0;
}
