// The wheel of fortune: each spin costs the current price and doubles it; the wheel turns in
// steps of 22.5°, slows down, settles on one of eight sectors 45° apart and applies it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace game {

class Wheel : public platform::Component {
 public:
  // A spin turns the wheel a draw from [kStepDrawMin, kStepDrawEnd) of kStep-degree steps. The
  // odds view reads the same numbers.
  static constexpr int32_t kStepDrawMin = 20;
  static constexpr int32_t kStepDrawEnd = 50;
  static constexpr double kStep = 22.5;

  int32_t randomValue = 0;  // 22.5° steps of the current spin, 20..49
  float timeInterval = 0;   // seconds after each step
  bool spinAllowed = false;
  int32_t finalAngle = 0;  // whole degrees where the last spin ended
  platform::Object* statusBox = nullptr;
  platform::Object* winText = nullptr;
  platform::Object* priceText = nullptr;
  int32_t wheelPrice = 0;             // price of the next spin, in roubles
  platform::Object* wheel = nullptr;  // the disc that turns

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Start() override;

  void GameStart();
  platform::Routine Spin();

  // The price after a spin: twice `price`, held at the limits of int32_t.
  static int32_t Doubled(int32_t price);
  // "(-" + price + " RUB)"
  static std::string PriceLabel(int32_t price);
  // The sector at a whole-degree angle: its text ("" off the sectors).
  static std::string SectorText(int32_t angle);
  // The whole-degree angles of the sectors, in the direction the wheel turns.
  static std::vector<int32_t> SectorAngles();
  // Where a spin of `steps` steps from `startAngle` (as the transform keeps it) comes to rest, in
  // whole degrees: the steps, then the aligning half step when they leave it between sectors.
  static int32_t RestingAngle(double startAngle, int32_t steps);
  // The money after the sector at `angle` is applied to `money`; the price of the next spin after
  // it is applied to `price`.
  static int64_t MoneyAfter(int32_t angle, int64_t money);
  static int32_t PriceAfter(int32_t angle, int32_t price);

 private:
  // Applies the sector at finalAngle to the money or the price.
  void ApplySector();
};

}  // namespace game
