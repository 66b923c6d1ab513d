// Everything a shell needs to run the game: its services wired up, the localization table read
// and checked, and the runtime started in the main menu. Each game has services of its own, so
// several may run in one process, each on one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/Runtime.h"
#include "platform/AdService.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/LifeSeed.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Share.h"

namespace app {

struct GameOptions {
  std::string assetsDir;                        // empty: the built-in default
  std::unique_ptr<platform::Assets> assets;     // instead of assetsDir (the web build embeds them)
  std::unique_ptr<platform::PrefsStore> prefs;  // null: the file store at prefsFile
  std::string prefsFile;                        // empty: the user's data directory
  bool memoryPrefs = false;
  std::string languageCode;  // the device's language code; empty: from the environment
  std::optional<uint64_t> seed;
  std::unique_ptr<platform::AdService> ads;      // null: the local provider (house adverts)
  std::unique_ptr<platform::ShareTarget> share;  // null: kept in memory, as on a clipboard
  std::unique_ptr<platform::DebugLog> log;       // null: a log written to standard error
  std::string firstScene = "MainMenu";
  // The game's own checks (the message keys); off for the engine's fixture scenes.
  bool startupChecks = true;
};

// The stores a game opens when its options hand it none: the assets folder `dir`, and the
// preferences file at `path` (empty: the user's data directory). Defined in FileStores.cpp,
// which the web page does not link (it defines its own, that refuse).
std::unique_ptr<platform::Assets> OpenAssetsFolder(const std::string& dir);
std::unique_ptr<platform::PrefsStore> OpenPrefsFile(const std::string& path,
                                                    platform::DebugLog* log);

// A start-up fault the player must see (broken localization, a missing message, a bad scene).
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Game {
 public:
  explicit Game(GameOptions options);  // throws StartupError
  ~Game();

  Runtime& runtime() { return *runtime_; }
  platform::Services& services() { return *services_; }
  platform::DebugLog& log() { return *log_; }
  platform::PrefsStore& prefs() { return *prefs_; }
  platform::ScriptedRandom& engineRandom() { return *engineRandom_; }
  platform::ScriptedRandom& freshRandom() { return *freshRandom_; }
  platform::LifeSeed& lifeSeed() { return *lifeSeed_; }
  platform::AdService& ads() { return *ads_; }
  platform::ShareTarget& share() { return *share_; }
  const platform::Assets& assets() const { return *assets_; }

  // The language code of the environment (LC_ALL, LC_MESSAGES, LANG).
  static std::string EnvironmentLanguage();
  // The assets folder of the build.
  static std::string DefaultAssetsDir();

 private:
  std::unique_ptr<platform::DebugLog> log_;
  std::unique_ptr<platform::Assets> assets_;
  std::unique_ptr<platform::PrefsStore> prefs_;
  std::unique_ptr<platform::RandomSource> engineBase_, freshBase_;
  std::unique_ptr<platform::LifeSeed> lifeSeed_;  // between the base sources and the scripts
  std::unique_ptr<platform::ScriptedRandom> engineRandom_, freshRandom_;
  std::unique_ptr<platform::Services> services_;
  std::unique_ptr<platform::AdService> ads_;
  std::unique_ptr<platform::ShareTarget> share_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace app
