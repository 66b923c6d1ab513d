// The character sheet: seven lines that summarise the hero, copied from the game state every frame.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class GameController;

class ScpecificationsController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* line1Text = nullptr;
  platform::Object* line2Text = nullptr;
  platform::Object* line3Text = nullptr;
  platform::Object* line4Text = nullptr;
  platform::Object* line5Text = nullptr;
  platform::Object* line6Text = nullptr;
  platform::Object* line7Text = nullptr;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Update() override;
};

}  // namespace game
