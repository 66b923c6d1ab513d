// Placeholder until this shop is built: only what other components call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

class MealDrinksController : public platform::Component {
 public:
  void BuySecretDrink(int32_t) {}
  void BuyBar(int32_t) {}
};

}  // namespace game
