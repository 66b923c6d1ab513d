#include "frontend/MenuController.h"

#include "app/Registry.h"
#include "core/SavedLife.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"

namespace game {

template <class V>
void MenuController::visit(V& v) {
  v("buttonContinueGame", buttonContinueGame);
  v("GameScene", GameScene);
  v("SaveName", SaveName);
  v("localizationObject", localizationObject);
  v("RULang", RULang);
  v("ENLang", ENLang);
}

template <class V>
void MenuController::operations(V& v) {
  v("StartNewGame", &MenuController::StartNewGame);
  v("ContinueGame", &MenuController::ContinueGame);
  v("ChangeLanRU", &MenuController::ChangeLanRU);
  v("ChangeLanEN", &MenuController::ChangeLanEN);
  v("ExitGame", &MenuController::ExitGame);
  v("DeleteSave", &MenuController::DeleteSave);
}

void MenuController::Awake() {
  Instance = Self<MenuController>();
  platform::LocalizationTable& table = platform::Localization();
  if (!table.isRead()) {
    try {
      table.ReadFolder(platform::GetAssets(), "Localization");
    } catch (const std::exception& e) {
      platform::Log(std::string("MenuController: ") + e.what());
    }
  }
  // Chosen afresh every time the menu is built: the language is never stored.
  const std::string system = platform::SystemLanguage();
  if (system == "Russian")
    ChangeLanRU();
  else
    ChangeLanEN();
  platform::Log(system);
}

void MenuController::Start() { platform::DontDestroyOnLoad(localizationObject); }

void MenuController::Update() {
  if (!buttonContinueGame) return;
  const bool saved = platform::Prefs().HasKey(SaveName);
  buttonContinueGame->SetInteractable(saved);
  platform::Color c = buttonContinueGame->color();
  c.a = saved ? 1.0f : 0.5f;
  buttonContinueGame->SetColor(c);
}

// Deleting is made durable at once: a player who starts afresh and then quits before the new
// life is saved must not find the old one again.
void MenuController::StartNewGame() {
  DeleteSave();
  platform::LoadScene(GameScene);
  platform::Log("SV - deleted");
}

void MenuController::ContinueGame() { platform::LoadScene(GameScene); }

void MenuController::ChangeLanRU() {
  platform::Localization().SetLanguage("Russian");
  RULang = true;
  ENLang = false;
}

void MenuController::ChangeLanEN() {
  platform::Localization().SetLanguage("English");
  RULang = false;
  ENLang = true;
}

void MenuController::ExitGame() {
  platform::Quit();
  platform::Log("Quit");
}

void MenuController::DeleteSave() {
  platform::PrefsStore& prefs = platform::Prefs();
  DeleteSavedLife(prefs, SaveName);
  if (!prefs.Save()) platform::Log("MenuController: " + prefs.lastError());
}

STREETLIFE_COMPONENT(MenuController)

}  // namespace game
