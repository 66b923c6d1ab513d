// Placeholder until this shop is built: only what other components call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

struct ItemProperty {
  std::string name;
};

class ThePropertyController : public platform::Component {
 public:
  std::vector<ItemProperty> shopProperty;
  void BuyButtonEveryMonth(int32_t) {}
};

}  // namespace game
