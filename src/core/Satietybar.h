// A vital bar: its image's fill fraction is the value itself. While the bar is empty it feeds the
// end-of-life countdown every frame.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class GameController;

class Satietybar : public platform::Component {
 public:
  platform::Object* imgSatietybar = nullptr;
  GameController* gameController = nullptr;
  platform::Object* statusBox = nullptr;
  bool textAttention = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void SetSatiety(float satiety);
  void Start() override;
  void Update() override;
};

}  // namespace game
