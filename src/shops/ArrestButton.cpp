/*
 * Runs the wait after a theft as a small cycle between three methods. StartMealDrinksCooldown
 * fills the overlays and sets the switch; Update, seeing the switch, disables the first button and
 * asks for the IETimer routine, which drains the overlays once a second. When the first overlay is
 * empty, Update stops the routine and clears the switch. All of them share timeLeft, a budget of
 * steps that is spent across cool-downs and not refilled between them, except under the
 * theftCooldownAlways rule.
 */
#include "shops/ArrestButton.h"

#include "core/GameController.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void ArrestButton::visit(V& v) {
  v("ButtonsImageFilled", ButtonsImageFilled);
  v("ButtonsArrest", ButtonsArrest);
  v("timeLeft", timeLeft);
  v("MealDrinksArrestButton", MealDrinksArrestButton);
  v("HealthArrestButton", HealthArrestButton);
}

template <class V>
void ArrestButton::operations(V& v) {
  v("StartMealDrinksCooldown", &ArrestButton::StartMealDrinksCooldown);
}

STREETLIFE_COMPONENT(ArrestButton)

void ArrestButton::Awake() {
  timeLeft = 400;
  services().SetInstance(Self<ArrestButton>());
}

void ArrestButton::Start() {
  MealDrinksArrestButton = false;
  HealthArrestButton = false;
}

void ArrestButton::Update() {
  // The frame logic works on the first overlay and the first steal button only; a scene without
  // them has no cool-down to run.
  platform::Object* overlay = ButtonsImageFilled.empty() ? nullptr : ButtonsImageFilled[0];
  platform::Object* button = ButtonsArrest.empty() ? nullptr : ButtonsArrest[0];
  if (!overlay || !button) return;
  if (MealDrinksArrestButton) {
    StartRoutine("IETimer", IETimer());
    button->SetInteractable(false);
  }
  // Also holds on idle frames while the overlay is empty, which keeps the button enabled and the
  // overlay hidden.
  if (overlay->fillAmount() <= 0) {
    StopRoutine("IETimer");
    button->SetInteractable(true);
    overlay->SetActive(false);
    MealDrinksArrestButton = false;
  }
}

// The loop's own limit is the budget, not the overlay: a drained overlay ends it only through
// StopRoutine in Update.
platform::Routine ArrestButton::IETimer() {
  while (timeLeft > 0) {
    co_await platform::WaitForSeconds(1);
    --timeLeft;
    for (platform::Object* overlay : ButtonsImageFilled) {
      if (!overlay) continue;
      overlay->SetFillAmount(overlay->fillAmount() - kDrainPerStep);
      overlay->SetActive(true);
    }
  }
}

void ArrestButton::StartMealDrinksCooldown() {
  // Under the rule that every theft waits, the cool-down's budget of steps never runs dry.
  const GameController* g = services().Instance<GameController>();
  if (!MealDrinksArrestButton && g && g->rules.theftCooldownAlways && timeLeft < kStepsToDrain)
    timeLeft = kStepsToDrain;
  // With 24 steps left a full overlay would lose only 0.96 and never reach the zero that Update
  // waits for.
  if (MealDrinksArrestButton || timeLeft < kStepsToDrain) return;
  for (platform::Object* overlay : ButtonsImageFilled) {
    if (!overlay) continue;
    overlay->SetFillAmount(1);
    overlay->SetActive(true);
  }
  MealDrinksArrestButton = true;
}

}  // namespace game
