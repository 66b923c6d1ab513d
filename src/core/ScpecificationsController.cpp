/*
 * Copies the hero's state from the controller into seven text lines on every frame. Data flows one
 * way, so a change in the controller shows at the next update without any notice being sent.
 */
#include "core/ScpecificationsController.h"

#include "core/GameController.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void ScpecificationsController::visit(V& v) {
  v("gameController", gameController);
  v("line1Text", line1Text);
  v("line2Text", line2Text);
  v("line3Text", line3Text);
  v("line4Text", line4Text);
  v("line5Text", line5Text);
  v("line6Text", line6Text);
  v("line7Text", line7Text);
}

template <class V>
void ScpecificationsController::operations(V&) {}

namespace {
void Put(platform::Object* line, const std::string& text) {
  if (line) line->SetText(text);
}
// The empty text is static because a reference to it is returned and must outlive the call. A
// missing counter therefore gives a blank line.
const std::string& TextOf(const platform::Object* widget) {
  static const std::string kNone;
  return widget ? widget->text() : kNone;
}
}  // namespace

void ScpecificationsController::Update() {
  // Without a controller the lines keep the text they had.
  if (!gameController) return;
  const GameController& g = *gameController;
  Put(line1Text, g.Name);
  Put(line2Text, g.DayLiveValue);
  // The counters' own texts, so the sheet and the counters can never disagree.
  Put(line3Text, TextOf(g.rublebar));
  Put(line4Text, TextOf(g.dollarbar));
  Put(line5Text, g.TransportValue);
  Put(line6Text, g.PropertValue);
  Put(line7Text, g.respectbar);
}

STREETLIFE_COMPONENT(ScpecificationsController)

}  // namespace game
