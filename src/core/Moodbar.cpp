/*
 * Shows mood as the fill of an image and hands that image every frame to the update shared with
 * the satiety bar, together with the mood's own end reason and attention members.
 */
#include "core/Moodbar.h"

#include "core/GameController.h"
#include "core/VitalBar.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void Moodbar::visit(V& v) {
  v("imgMoodbar", imgMoodbar);
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("textAttention", textAttention);
}

template <class V>
void Moodbar::operations(V& v) {
  v("SetMood", &Moodbar::SetMood);
}

void Moodbar::SetMood(float mood) {
  // Without an image the value is lost, as it is stored nowhere else here.
  if (imgMoodbar) imgMoodbar->SetFillAmount(mood);
}

void Moodbar::Start() { textAttention = true; }

void Moodbar::Update() {
  VitalBarUpdate(imgMoodbar, gameController, statusBox, textAttention,
                 {&GameController::MoodEndReason, &GameController::MoodAttention});
}

STREETLIFE_COMPONENT(Moodbar)

}  // namespace game
