/*
 * Steps the controller's rules through the sets of the settings file and shows the current one's
 * name. The choice lives only in gameController->rules, so each press finds its place again by
 * name in a freshly read book.
 */
#include "core/RuleSetChooser.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/RuleSet.h"
#include "platform/DebugLog.h"
#include "platform/Localization.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void RuleSetChooser::visit(V& v) {
  v("gameController", gameController);
  v("ruleSetText", ruleSetText);
}

template <class V>
void RuleSetChooser::operations(V& v) {
  v("NextRuleSet", &RuleSetChooser::NextRuleSet);
}

STREETLIFE_COMPONENT(RuleSetChooser)

void RuleSetChooser::Start() { Show(); }

void RuleSetChooser::NextRuleSet() {
  if (!gameController) return;
  const RuleBook book = GameRuleBook(services().assets());
  const std::vector<std::string>& names = book.setNames();
  auto it = std::find(names.begin(), names.end(), gameController->rules.name);
  // With "classic" and "hard", a press on "hard" wraps to "classic", as does a name not in the
  // list. The end test must precede std::next, which may not step past the end.
  const std::string next =
      it == names.end() || std::next(it) == names.end() ? names.front() : *std::next(it);
  RuleSet set;
  if (book.Find(next, set)) gameController->rules = set;
  Show();
}

void RuleSetChooser::Show() {
  if (!gameController || !ruleSetText) return;
  const std::string& name = gameController->rules.name;
  // The plain name stays as the label when the lookup throws.
  std::string text = name;
  try {
    text = services().localization().Get("Rules.Set." + name);
  } catch (const std::exception& e) {
    services().Log(std::string("RuleSetChooser: ") + e.what());
  }
  ruleSetText->SetText(text);
}

}  // namespace game
