// One reel of the slot machine: a vertical strip that steps down 0.25 at a time, fast and then
// slower, and comes to rest on one of seven symbols.
#pragma once

#include <cstdint>
#include <string>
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
};

}  // namespace game
