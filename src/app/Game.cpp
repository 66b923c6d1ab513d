#include "app/Game.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/AdService.h"
#include "platform/AdSettings.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/LifeSeed.h"
#include "platform/LocalAdService.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Routine.h"

#ifndef STREETLIFE_ASSETS_DIR
#define STREETLIFE_ASSETS_DIR "assets"
#endif

namespace app {

namespace {
std::vector<std::function<std::string()>>& Checks() {
  static std::vector<std::function<std::string()>> checks;
  return checks;
}

// The services are members of the game; once they are gone nothing may reach them through the
// process-wide accessors, which fall back to their defaults.
void ReleaseServices() {
  platform::SetAdService(nullptr);
  platform::SetShareTarget(nullptr);
  platform::SetAdSettings({});
  platform::SetEngineRandom(nullptr);
  platform::SetFreshRandom(nullptr);
  platform::SetLifeSeed(nullptr);
  platform::SetPrefs(nullptr);
  platform::SetAssets(nullptr);
}
}  // namespace

void AddStartupCheck(std::function<std::string()> check) { Checks().push_back(std::move(check)); }

std::string Game::EnvironmentLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "";
}

std::string Game::DefaultAssetsDir() { return STREETLIFE_ASSETS_DIR; }

Game::Game(GameOptions options) try {
  assets_ = options.assets
                ? std::move(options.assets)
                : std::make_unique<platform::DirAssets>(
                      options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir);
  platform::SetAssets(assets_.get());

  if (options.prefs)
    prefs_ = std::move(options.prefs);
  else if (options.memoryPrefs)
    prefs_ = std::make_unique<platform::MemoryPrefsStore>();
  else
    prefs_ = std::make_unique<platform::FilePrefsStore>(
        options.prefsFile.empty() ? platform::FilePrefsStore::DefaultPath() : options.prefsFile);
  platform::SetPrefs(prefs_.get());

  if (options.seed) {
    engineBase_ = std::make_unique<platform::MersenneRandom>(static_cast<uint32_t>(*options.seed));
    freshBase_ = std::make_unique<platform::ClockSeededRandom>(*options.seed);
  } else {
    engineBase_ = std::make_unique<platform::MersenneRandom>();
    freshBase_ = std::make_unique<platform::ClockSeededRandom>();
  }
  lifeSeed_ = std::make_unique<platform::LifeSeed>(*engineBase_, *freshBase_, options.seed);
  platform::SetLifeSeed(lifeSeed_.get());
  engineRandom_ = std::make_unique<platform::ScriptedRandom>(lifeSeed_->engine());
  freshRandom_ = std::make_unique<platform::ScriptedRandom>(lifeSeed_->fresh());
  platform::SetEngineRandom(engineRandom_.get());
  platform::SetFreshRandom(freshRandom_.get());

  // The advertising identifiers belong to the deployment, not to the code; a broken settings
  // file stops the game like a broken scene, naming the member at fault.
  platform::AdSettings adSettings;
  std::vector<std::string> adFaults;
  if (!platform::LoadAdSettings(*assets_, adSettings, adFaults)) {
    std::string message;
    for (const std::string& f : adFaults) message += (message.empty() ? "" : "\n") + f;
    throw StartupError(message);
  }
  platform::SetAdSettings(adSettings);
  ads_ =
      options.ads ? std::move(options.ads) : std::make_unique<platform::LocalAdService>(adSettings);
  platform::SetAdService(ads_.get());
  share_ = options.share ? std::move(options.share) : std::make_unique<platform::MemoryShare>();
  platform::SetShareTarget(share_.get());

  // A new game is a new run: fresh clock, fresh table. Reading the table here lets a broken file
  // stop the game at once with its file and line, instead of failing in the middle of a scene.
  platform::Clock::time = 0;
  platform::Clock::frameCount = 0;
  platform::Clock::timeScale = 1;
  platform::Localization() = platform::LocalizationTable();
  try {
    platform::Localization().ReadFolder(*assets_, "Localization");
  } catch (const std::exception& e) {
    throw StartupError(e.what());
  }
  for (auto& check : Checks()) {
    if (!options.startupChecks) break;
    std::string fault = check();
    if (!fault.empty()) throw StartupError(fault);
  }

  std::string code = options.languageCode.empty() ? EnvironmentLanguage() : options.languageCode;
  std::string language = platform::LanguageNameFromCode(code);
  // Scenes are built before their components wake, so labels need a language from the start;
  // the main menu then chooses it properly.
  std::vector<std::string> languages = platform::Localization().languages();
  std::string initial = language == "Russian" ? "Russian" : "English";
  if (std::find(languages.begin(), languages.end(), initial) == languages.end() &&
      !languages.empty())
    initial = languages.front();
  if (!languages.empty()) platform::Localization().SetLanguage(initial);
  runtime_ = std::make_unique<Runtime>(*assets_, language);
  if (std::unique_ptr<platform::Object> layer = ads_->TakeScreenLayer())
    runtime_->AdoptLayer(std::move(layer));
  try {
    runtime_->Start(options.firstScene);
  } catch (const std::exception& e) {
    throw StartupError(e.what());
  }
} catch (...) {
  // A start that fails has already freed the members the accessors were pointed at.
  ReleaseServices();
}

Game::~Game() {
  runtime_.reset();
  ReleaseServices();
}

}  // namespace app
