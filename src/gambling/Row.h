// One reel of the slot machine: a vertical strip that steps down 0.25 at a time, fast and then
// slower, and comes to rest on one of seven symbols. What is in view is published on the reel
// for the shells to draw: "symbols" (the strip's names from the bottom stop up, "|" between
// them), "stop" (where the strip stands, in symbols up from the bottom one: a whole number at a
// stop, between two while it turns; empty off the strip) and "symbol" (the name in view).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace game {

class Row : public platform::Component {
 public:
  // A spin: this many fast steps, then a draw from [kSlowDrawMin, kSlowDrawEnd) rounded up to a
  // multiple of 3 slow ones. The odds view reads the same numbers.
  static constexpr int32_t kFastSteps = 30;
  static constexpr int32_t kSlowDrawMin = 60;
  static constexpr int32_t kSlowDrawEnd = 100;

  int32_t randomValue = 0;  // slow steps of the current spin
  float timeInterval = 0;   // seconds after each step
  bool rowStopped = false;
  std::string stoppedSlot;           // the symbol at rest; empty while spinning or off the stops
  platform::Object* reel = nullptr;  // the strip; its y selects the symbol in view

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The handler of GambleGame::HandlePulled.
  void StartRotating();
  platform::Routine Rotate();

  // The symbol at a stop position, or "" for any other position.
  static std::string SymbolAt(float y);
  // The symbols of the stop positions from the bottom up, as a reel's label lists their names.
  static std::vector<std::string> Symbols();
  // The position after one step down from y, wrapping from the bottom to the top of the strip.
  static float StepFrom(float y);
  // A draw of 60..99 slow steps rounded up to a multiple of 3, so a reel that starts on a stop
  // position ends on one.
  static int32_t RoundUpToThree(int32_t steps);

  // The strip's symbols in the player's words: as the reel's label lists them from the bottom
  // stop up (the first again at the end or not), else by the game's own names.
  static std::vector<std::string> NamesOn(const platform::Object& reel);
  // The player's name for one of Symbols() on this reel.
  static std::string NameOn(const platform::Object& reel, const std::string& symbol);
  // Writes the reel's "symbols", "stop" and "symbol" from its position and label.
  static void Publish(platform::Object& reel);

 private:
  // What a reel publishes is made from its label and position alone; a turning reel publishes
  // every step, so the names of a label and the text of each place are made once and reused.
  struct Texts {
    bool named = false;
    std::string label;
    std::vector<std::string> names;
    std::string list;
    std::vector<std::pair<double, std::string>> places;  // a place in symbols and its text
    const std::string& Place(double at);
  };
  static void Publish(platform::Object& reel, Texts& texts);
  void PublishIfMoved();
  Texts texts_;
  float publishedY_ = 0;
  std::string publishedLabel_;
  bool published_ = false;
};

}  // namespace game
