// The steal cool-down: after a food theft the first steal button stops responding while an overlay
// over it drains from full to empty.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace game {

class ArrestButton : public platform::Component {
 public:
  // What one timer step takes from every overlay, and so the steps a full overlay needs.
  static constexpr float kDrainPerStep = 0.04f;
  static constexpr int32_t kStepsToDrain = 25;

  std::vector<platform::Object*> ButtonsImageFilled;
  std::vector<platform::Object*> ButtonsArrest;
  int32_t timeLeft = 400;
  bool MealDrinksArrestButton = false;
  bool HealthArrestButton = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Awake() override;
  void Start() override;
  void Update() override;

  platform::Routine IETimer();

  // Starts the cool-down of the first steal button: every overlay full and shown, and the switch
  // on. Refused while one runs, and once the step budget could no longer drain a full overlay
  // (the button would stay disabled for the rest of the visit).
  void StartMealDrinksCooldown();
};

}  // namespace game
