// Placeholder until this shop is built: only what other components call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

class BusinessController : public platform::Component {
 public:
  void BuyOlderBomj(int32_t) {}
  void BuyCollectBottle(int32_t) {}
  void BuyPassFlat(int32_t) {}
  void BuyCreateBand(int32_t) {}
  void BuyPassOffice(int32_t) {}
  void BuyCreateStartUP(int32_t) {}
};

}  // namespace game
