// The header the player always sees: what the hero has, and how each action changed it.
//
// Every frame it publishes, as data of the header's own objects:
//   change / changes   on the bottles, roubles, dollars and respect texts and on the three bars:
//                      the latest change ("+35 ₽", "−10 %") and how many changes there were, so
//                      that a shell replays the same change twice in a row
//   alarm              on a bar while it is empty and the end-of-life countdown runs: the
//                      predicted seconds to the end screen, in the player's language
// and copies the respect and the age into the header's texts. It reads the game state and
// changes none of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"

namespace game {

class GameController;

class StateHeader : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* healthImage = nullptr;
  platform::Object* satietyImage = nullptr;
  platform::Object* moodImage = nullptr;
  platform::Object* respectText = nullptr;
  platform::Object* ageText = nullptr;
  platform::Object* ageSource = nullptr;  // the character sheet's age, written by the calendar

  template <class V>
  void visit(V& v) {
    v("gameController", gameController);
    v("healthImage", healthImage);
    v("satietyImage", satietyImage);
    v("moodImage", moodImage);
    v("respectText", respectText);
    v("ageText", ageText);
    v("ageSource", ageSource);
  }
  template <class V>
  static void operations(V&) {}

  void Update() override;

  // Seconds until the countdown ends with `running` countdown routines under way, `emptyBars`
  // bars feeding it a new routine each frame at `fps` frames a second, and `timeLeft` steps left.
  static double SecondsToEnd(int running, int emptyBars, double fps, int32_t timeLeft);

 private:
  struct Watched {
    bool seen = false;
    int64_t last = 0;
    uint64_t changes = 0;
  };
  void Watch(Watched& w, platform::Object* target, int64_t now, const std::string& unit);
  void Alarm(platform::Object* bar, bool on, const std::string& text);
  const std::string& AlarmPattern();

  Watched bottles_, money_, dollars_, respect_, health_, satiety_, mood_;
  platform::KeptText<int32_t> respectText_;
  std::string change_, count_;
  std::string alarm_;
  std::string alarmPattern_, alarmPatternLanguage_;
  bool alarmPatternMade_ = false, alarmPatternRead_ = false;
};

}  // namespace game
