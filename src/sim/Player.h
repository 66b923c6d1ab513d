// One bot's hands and eyes on a real game: it presses the scene's own buttons through the
// runtime, as a player taps them (a hidden or disabled button refuses), steps the frames between
// taps, and reads what the screen would tell a player. It knows none of the game's rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/Game.h"

namespace game {
class GameController;
class ThingsController;
}  // namespace game

namespace sim {

struct PlayerOptions {
  std::string assetsDir;  // empty: the build's assets
  uint64_t seed = 0;
  std::string ruleSet;  // a rule set or a single rule of the settings; empty: classic
  // The life's journal watches every press; no bot reads it, so it is stopped unless asked for.
  bool journal = false;
};

// The amounts a press or a frame changed, by kind.
struct Amounts {
  int64_t money = 0;
  int64_t dollars = 0;
  int64_t bottles = 0;
  int64_t respect = 0;
};

class Player {
 public:
  explicit Player(const PlayerOptions& options);  // throws app::StartupError
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // The menu's "New game", then "Start" on the new-life panel.
  bool StartNewLife();
  // Presses the object and steps one frame; false when the button refused (hidden, disabled,
  // unbound, or gone). `id` names an object of the scene.
  bool Press(const std::string& id);
  // Opens the panel whose button is `openButton` (closing the one open before), so that its
  // buttons can be pressed; `reopen` closes and opens it again even when it is open already.
  bool OpenPanel(const std::string& panel, bool reopen = false);
  void ClosePanel();
  void Frames(int count);

  // "Save and leave", then "Continue" in the menu.
  bool SaveLeaveContinue();

  // What the screen shows.
  game::GameController& hero() const;  // only while a game scene runs
  game::GameController* heroOrNull() const;
  game::ThingsController& things() const;
  float health() const;
  float satiety() const;
  float mood() const;
  float lowestBar() const;
  bool ended() const;            // the end screen is up
  std::string endCause() const;  // "health", "satiety", "mood", "age", "money" or ""
  // Quarter-days lived since the life began.
  int64_t quarterDays() const;
  int32_t age() const;
  // The exchange's current prices (0 until the panel was first opened).
  int32_t dollarPrice() const;
  int32_t bottlePrice() const;
  bool shown(const std::string& id) const;
  bool pressable(const std::string& id) const;

  // Changes of the amounts since the last call, split into those made by presses and those made
  // by frames (the calendar's monthly charges and incomes).
  Amounts TakePressChanges();
  Amounts TakeFrameChanges();
  int64_t presses() const { return presses_; }
  int64_t frames() const { return frames_; }

  app::Game& game() { return *game_; }

 private:
  platform::Object* Find(const std::string& id) const;
  void Step();
  Amounts Snapshot() const;
  void Accumulate(Amounts& into, const Amounts& before);

  bool ChooseRules();

  std::unique_ptr<app::Game> game_;
  std::string ruleSet_;
  bool journal_ = false;
  mutable std::unordered_map<std::string, platform::Object*> objects_;
  // Looked up many times a tap, so kept until the scene changes: the hero, the three bars and the
  // end screen.
  platform::Object* Kept(platform::Object*& slot, const char* id) const;
  mutable game::GameController* hero_ = nullptr;
  mutable platform::Object* bars_[3] = {};
  mutable platform::Object* endScreen_ = nullptr;
  std::string openPanel_;
  int32_t startYear_ = 18;
  int64_t presses_ = 0;
  int64_t frames_ = 0;
  Amounts pressChanges_, frameChanges_;
};

}  // namespace sim
