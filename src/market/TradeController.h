// Placeholder until this shop is built: only what other components call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

class TradeController : public platform::Component {
 public:
  void RandomBottlePrice() {}
  void RandomDollarPrice(int32_t) {}
};

}  // namespace game
