// Placeholder until this shop is built: only what other components call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

struct ItemTransport {
  std::string name;
};

class TransportController : public platform::Component {
 public:
  std::vector<ItemTransport> shopTransport;
};

}  // namespace game
