/*
 * Puts a health fraction into the bar image and, on each frame, passes that image with the two
 * health texts to the shared VitalBarUpdate.
 */
#include "core/Healthbar.h"

#include "core/GameController.h"
#include "core/VitalBar.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void Healthbar::visit(V& v) {
  v("imgHealthBar", imgHealthBar);
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("textAttention", textAttention);
}

template <class V>
void Healthbar::operations(V& v) {
  v("SetHealth", &Healthbar::SetHealth);
}

void Healthbar::SetHealth(float health) {
  if (imgHealthBar) imgHealthBar->SetFillAmount(health);
}

void Healthbar::Start() { textAttention = true; }

void Healthbar::Update() {
  // The texts go as member pointers, so this call reads nothing from gameController, even when it
  // is null.
  VitalBarUpdate(imgHealthBar, gameController, statusBox, textAttention,
                 {&GameController::HealthEndReason, &GameController::HealthAttention});
}

STREETLIFE_COMPONENT(Healthbar)

}  // namespace game
