// The new-life panel's choice of rules: each press shows the next rule set of the settings
// file, and the life starts by the one shown.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class GameController;

class RuleSetChooser : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* ruleSetText = nullptr;  // the name of the set chosen

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Start() override;
  void NextRuleSet();

 private:
  void Show();
};

}  // namespace game
