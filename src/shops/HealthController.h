// Placeholder until this shop is built: only what other components call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

class HealthController : public platform::Component {
 public:
  void BuyGym(int32_t) {}
  void BuyPersonTrainer(int32_t) {}
};

}  // namespace game
