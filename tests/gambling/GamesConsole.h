// The real game on a new life, driven through the console, for the tests of the exchange, the
// slot machine and the wheel. At 40 frames a second every pause of these games (0.025 s to 0.4 s)
// is a whole number of frames, so a duration in frames is exact.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/LifeConsole.h"
#include "platform/Json.h"
#include "shells/console/Console.h"

namespace games {

constexpr int kFps = 40;

class GamesConsole {
 public:
  explicit GamesConsole(const std::string& language = "ru")
      : console_(life::RealConsole(language, kFps)) {
    life::NewLife(*console_);
    Ok("call GameController.startNewGame");
  }

  std::string Cmd(const std::string& command) { return life::Cmd(*console_, command); }
  // A command that must succeed.
  void Ok(const std::string& command) { life::Ok(*console_, command); }
  void Set(const std::string& path, const platform::Json& value) {
    Ok("set " + path + " " + value.dump());
  }
  void Frames(int64_t n) { Ok("frames " + std::to_string(n)); }
  // To the menu and back into a new game scene.
  void Reenter() { life::ReenterGame(*console_); }

  platform::Json Get(const std::string& path) { return life::Get(*console_, path); }
  int64_t Int(const std::string& path) {
    platform::Json j = Get(path);
    EXPECT_TRUE(j.is_number_integer()) << path << " -> " << j.dump();
    return j.is_number_integer() ? j.get<int64_t>() : INT64_MIN;
  }
  double Real(const std::string& path) {
    platform::Json j = Get(path);
    EXPECT_TRUE(j.is_number()) << path << " -> " << j.dump();
    return j.is_number() ? j.get<double>() : -1e300;
  }
  bool Flag(const std::string& path) {
    platform::Json j = Get(path);
    EXPECT_TRUE(j.is_boolean()) << path << " -> " << j.dump();
    return j.is_boolean() && j.get<bool>();
  }
  std::string Text(const std::string& path) { return life::Text(*console_, path); }
  std::string Status() { return Text("#statusBox.text"); }
  // Clears the status box, so a test sees whether a step wrote to it.
  void ClearStatus() { Set("#statusBox.text", ""); }

  // Messages of the game's table, in the language of this life.
  std::string Message(const std::string& field) { return Text("GameController." + field); }

 private:
  std::unique_ptr<console::Console> console_;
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
