// The main menu: the language, continuing or starting a life, deleting the save, quitting.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

// The game's services hold it, not borrow it (services().Instance<MenuController>()): the game
// scene reads the language flags after the menu scene is gone.
class MenuController : public platform::Component {
 public:
  platform::Object* buttonContinueGame = nullptr;
  std::string GameScene = "GameScene";
  std::string SaveName = "SV";
  platform::Object* localizationObject = nullptr;
  bool RULang = false;
  bool ENLang = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartNewGame();
  void ContinueGame();
  void ChangeLanRU();
  void ChangeLanEN();
  void ExitGame();
  void DeleteSave();
};

// The language flags as the game scene sees them; false when no menu has run in this game.
inline bool RULang(const platform::Services& services) {
  const MenuController* menu = services.Instance<MenuController>();
  return menu && menu->RULang;
}
inline bool ENLang(const platform::Services& services) {
  const MenuController* menu = services.Instance<MenuController>();
  return menu && menu->ENLang;
}

}  // namespace game
