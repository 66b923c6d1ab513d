// What the three vital bars share. A bar's value is its image's fill fraction and nothing else;
// while it is empty the bar feeds the end-of-life countdown once more every frame, so the
// countdown speeds up the longer the hero is left at zero.
#pragma once

#include <string>

#include "platform/Object.h"

namespace game {

class GameController;

// The messages a bar uses, as members of the game's message table.
struct VitalBarMessages {
  std::string GameController::*endReason;
  std::string GameController::*attention;
};

// One frame of a bar. The warning goes to the status box only while `textAttention` is armed,
// and disarms it: a player who keeps a bar empty is told once per visit, not every frame.
void VitalBarUpdate(platform::Object* image, GameController* gameController,
                    platform::Object* statusBox, bool& textAttention,
                    const VitalBarMessages& messages);

}  // namespace game
