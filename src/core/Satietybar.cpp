/*
 * Shows satiety as the fill of an image, which also serves as the value the per-frame update works
 * from.
 */
#include "core/Satietybar.h"

#include "core/GameController.h"
#include "core/VitalBar.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void Satietybar::visit(V& v) {
  v("imgSatietybar", imgSatietybar);
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("textAttention", textAttention);
}

template <class V>
void Satietybar::operations(V& v) {
  v("SetSatiety", &Satietybar::SetSatiety);
}

void Satietybar::SetSatiety(float satiety) {
  if (imgSatietybar) imgSatietybar->SetFillAmount(satiety);
}

void Satietybar::Start() { textAttention = true; }

void Satietybar::Update() {
  // The two GameController members passed here are what set this bar apart from the mood bar; the
  // countdown logic itself belongs in VitalBarUpdate.
  VitalBarUpdate(imgSatietybar, gameController, statusBox, textAttention,
                 {&GameController::SatietyEndReason, &GameController::SatietyAttention});
}

STREETLIFE_COMPONENT(Satietybar)

}  // namespace game
