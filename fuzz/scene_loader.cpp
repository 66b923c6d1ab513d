// The scene loader, next to the real scenes (a fuzzed file may include them and refer to their
// objects): any file is built or refused with its faults, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/Assets.h"
#include "platform/Localization.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace {

// The real assets, and the input as scenes/Fuzz.json.
class FuzzAssets : public platform::Assets {
 public:
  std::string input;
  std::optional<std::string> Read(const std::string& relPath) const override {
    if (relPath == "scenes/Fuzz.json") return input;
    return real_.Read(relPath);
  }
  std::vector<std::string> List(const std::string& dir, const std::string& ext) const override {
    return real_.List(dir, ext);
  }
  std::string Describe() const override { return "the fuzzed scene"; }

 private:
  platform::DirAssets real_{STREETLIFE_ASSETS_DIR};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A console reads the localization table and registers the components, as the game does.
  console::Console& c = fuzz::KeptConsole();
  const platform::LocalizationTable& texts = c.game().services().localization();
  static FuzzAssets assets;
  assets.input.assign(reinterpret_cast<const char*>(data), size);
  platform::SceneSource source;
  source.assets = &assets;
  // The real scenes a fuzzed file includes are the same every time: parsed once.
  static platform::SceneDocuments documents;
  source.documents = &documents;
  source.services = &c.game().services();
  source.findType = [](const std::string& type) { return platform::Registry::Global().Find(type); };
  source.lookupKey = [&texts](const std::string& key, std::string& out) {
    if (!texts.Has(texts.language(), key)) {
      out = "no text for " + key;
      return false;
    }
    out = texts.Get(key);
    return true;
  };
  // Built, or refused with its faults: either is an answer; only a crash is a finding.
  static_cast<void>(platform::BuildScene("Fuzz", source));
  fuzz::DropLog(c);
  return 0;
}
