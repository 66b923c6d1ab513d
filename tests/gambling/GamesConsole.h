// The real game on a new life, driven through the console, for the tests of the exchange, the
// slot machine and the wheel. At 40 frames a second every pause of these games (0.025 s to 0.4 s)
// is a whole number of frames, so a duration in frames is exact.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/GameConsole.h"

namespace games {

constexpr int kFps = 40;

class GamesConsole : public support::GameConsole {
 public:
  explicit GamesConsole(const std::string& language = "ru")
      : support::GameConsole(support::RealOptions(language, kFps)) {
    NewLife();
    Ok("call GameController.startNewGame");
  }

  // Clears the status box, so a test sees whether a step wrote to it.
  void ClearStatus() { ShowStatus(""); }
};

// The gambling panel open (it needs more than 300 respect), money for many pulls and spins.
inline void OpenGambling(GamesConsole& g) {
  g.Set("GameController.RespectValue", 301);
  g.Ok("press #btnGambleGames");
  ASSERT_TRUE(g.Flag("#panelGambleGames.shown"));
  g.Set("GameController.MoneyValue", 1000000);
  g.Frames(1);
}

// A tap on the slot machine with the three reels' draws scripted.
inline void Pull(GamesConsole& g, int r0, int r1, int r2) {
  g.Ok("rng engine " + std::to_string(r0) + " " + std::to_string(r1) + " " + std::to_string(r2));
  g.Ok("press #slotMachineBody");
}

}  // namespace games
