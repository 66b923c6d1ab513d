/*
 * Sets up and runs the main menu: it picks the language, keeps the continue button in step with
 * the save, and loads the game scene. Awake registers the menu with the services, which is where
 * RULang() and ENLang() look for its flags. Starting and continuing load the same scene; starting
 * deletes the save first.
 */
#include "frontend/MenuController.h"

#include "core/SavedLife.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "platform/Registry.h"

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
  services().SetInstance(Self<MenuController>());
  platform::LocalizationTable& table = services().localization();
  // A failed read is logged and does not leave Awake, so the language flags below are set either
  // way.
  if (!table.isRead()) {
    try {
      table.ReadFolder(services().assets(), "Localization");
    } catch (const std::exception& e) {
      services().Log(std::string("MenuController: ") + e.what());
    }
  }
  // Chosen afresh every time the menu is built: the language is never stored.
  const std::string system = services().engine().SystemLanguage();
  // Any name other than exactly "Russian" gives English, an empty one included.
  if (system == "Russian")
    ChangeLanRU();
  else
    ChangeLanEN();
  services().Log(system);
}

void MenuController::Start() { services().engine().DontDestroyOnLoad(localizationObject); }

void MenuController::Update() {
  if (!buttonContinueGame) return;
  // Asked again every frame, so the button follows DeleteSave without being told.
  const bool saved = services().prefs().HasKey(SaveName);
  buttonContinueGame->SetInteractable(saved);
  // The colour is read back first so that only its alpha changes.
  platform::Color c = buttonContinueGame->color();
  c.a = saved ? 1.0f : 0.5f;
  buttonContinueGame->SetColor(c);
}

// Deleting is made durable at once: a player who starts afresh and then quits before the new
// life is saved must not find the old one again.
void MenuController::StartNewGame() {
  // Deleted before the load, so that the new scene cannot start from the old save.
  DeleteSave();
  services().engine().LoadScene(GameScene);
  services().Log("SV - deleted");
}

void MenuController::ContinueGame() { services().engine().LoadScene(GameScene); }

void MenuController::ChangeLanRU() {
  services().localization().SetLanguage("Russian");
  RULang = true;
  ENLang = false;
}

void MenuController::ChangeLanEN() {
  services().localization().SetLanguage("English");
  RULang = false;
  ENLang = true;
}

void MenuController::ExitGame() {
  services().engine().Quit();
  services().Log("Quit");
}

void MenuController::DeleteSave() {
  platform::PrefsStore& prefs = services().prefs();
  DeleteSavedLife(prefs, SaveName);
  // A failed write is only logged: StartNewGame still goes on to load the scene.
  if (!prefs.Save()) services().Log("MenuController: " + prefs.lastError());
}

STREETLIFE_COMPONENT(MenuController)

}  // namespace game
