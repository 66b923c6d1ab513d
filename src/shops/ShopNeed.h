// A possession an entry may ask for before its shop sells it. One table per shop names them, in
// the order the shop tests them: the purchase reads it to refuse, the entry's facts read it to
// mark each one met or not, so the two never disagree.
#pragma once

#include <string>

namespace game {

class GameController;
class ThingsController;

template <class Item>
struct ShopNeed {
  bool ThingsController::*possession;
  bool Item::*entrySwitch;               // the entry asks for the possession
  const char* nameKey;                   // the possession's name in the player's language
  std::string GameController::*refusal;  // the message that refuses the purchase without it
};

}  // namespace game
