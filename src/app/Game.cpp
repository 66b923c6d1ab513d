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
#include "platform/Registry.h"

#ifndef STREETLIFE_ASSETS_DIR
#define STREETLIFE_ASSETS_DIR "assets"
#endif

namespace app {

std::string Game::EnvironmentLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "";
}

std::string Game::DefaultAssetsDir() { return STREETLIFE_ASSETS_DIR; }

Game::Game(GameOptions options) {
  log_ = options.log ? std::move(options.log) : std::make_unique<platform::DebugLog>();
  assets_ = options.assets ? std::move(options.assets)
                           : OpenAssetsFolder(options.assetsDir.empty() ? DefaultAssetsDir()
                                                                        : options.assetsDir);

  if (options.prefs)
    prefs_ = std::move(options.prefs);
  else if (options.memoryPrefs)
    prefs_ = std::make_unique<platform::MemoryPrefsStore>();
  else
    prefs_ = OpenPrefsFile(options.prefsFile, log_.get());

  if (options.seed) {
    engineBase_ = std::make_unique<platform::MersenneRandom>(static_cast<uint32_t>(*options.seed));
    freshBase_ = std::make_unique<platform::ClockSeededRandom>(*options.seed);
  } else {
    engineBase_ = std::make_unique<platform::MersenneRandom>();
    freshBase_ = std::make_unique<platform::ClockSeededRandom>();
  }
  lifeSeed_ = std::make_unique<platform::LifeSeed>(*engineBase_, *freshBase_, options.seed);
  engineRandom_ = std::make_unique<platform::ScriptedRandom>(lifeSeed_->engine());
  freshRandom_ = std::make_unique<platform::ScriptedRandom>(lifeSeed_->fresh());
  services_ =
      std::make_unique<platform::Services>(*assets_, *prefs_, *engineRandom_, *freshRandom_, *log_);
  services_->SetLifeSeed(*lifeSeed_);
  platform::LocalizationTable& texts = services_->localization();

  // The advertising identifiers belong to the deployment, not to the code; a broken settings
  // file stops the game like a broken scene, naming the member at fault.
  platform::AdSettings adSettings;
  std::vector<std::string> adFaults;
  if (!platform::LoadAdSettings(*assets_, adSettings, adFaults)) {
    std::string message;
    for (const std::string& f : adFaults) message += (message.empty() ? "" : "\n") + f;
    throw StartupError(message);
  }
  ads_ = options.ads ? std::move(options.ads)
                     : std::make_unique<platform::LocalAdService>(adSettings, texts, log_.get());
  services_->SetAds(*ads_, adSettings);
  share_ = options.share ? std::move(options.share) : std::make_unique<platform::MemoryShare>();
  services_->SetShare(*share_);

  // Reading the table here lets a broken file stop the game at once with its file and line,
  // instead of failing in the middle of a scene.
  try {
    texts.ReadFolder(*assets_, "Localization");
  } catch (const std::exception& e) {
    throw StartupError(e.what());
  }
  for (const platform::StartupCheck& check : platform::StartupChecks()) {
    if (!options.startupChecks) break;
    std::string fault = check(*services_);
    if (!fault.empty()) throw StartupError(fault);
  }

  std::string code = options.languageCode.empty() ? EnvironmentLanguage() : options.languageCode;
  std::string language = platform::LanguageNameFromCode(code);
  // Scenes are built before their components wake, so labels need a language from the start;
  // the main menu then chooses it properly.
  std::vector<std::string> languages = texts.languages();
  std::string initial = language == "Russian" ? "Russian" : "English";
  if (std::find(languages.begin(), languages.end(), initial) == languages.end() &&
      !languages.empty())
    initial = languages.front();
  if (!languages.empty()) texts.SetLanguage(initial);
  runtime_ = std::make_unique<Runtime>(*services_, language);
  if (std::unique_ptr<platform::Object> layer = ads_->TakeScreenLayer())
    runtime_->AdoptLayer(std::move(layer));
  try {
    runtime_->Start(options.firstScene);
  } catch (const std::exception& e) {
    throw StartupError(e.what());
  }
}

Game::~Game() { runtime_.reset(); }

}  // namespace app
