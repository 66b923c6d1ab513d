// "The odds": a panel that states, for the state the hero is in now, the chance of each prize of
// the slot machine and each sector of the wheel with the money a pull or a spin is expected to
// bring, and the chance and expected size of a fine for every action with an arrest check. Every
// figure is worked out from the games' and the check's own rules (Odds.h) whenever an input of
// it changes while the panel is shown. Beside the odds stands what each game has actually brought
// this life so far, from the journal's running totals (the same figures the records count).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class GameController;
class GambleGame;
class Journal;
class Wheel;
class MealDrinksController;
class HealthController;
class JobController;
class ThingsController;

class OddsView : public platform::Component {
 public:
  GameController* gameController = nullptr;
  ThingsController* thingsController = nullptr;
  GambleGame* gambleGame = nullptr;
  Wheel* wheel = nullptr;
  MealDrinksController* mealDrinksController = nullptr;
  HealthController* healthController = nullptr;
  JobController* jobController = nullptr;
  Journal* journal = nullptr;  // none: the life's results are not shown
  // The catalogue entries the steal buttons take.
  int32_t mealStealIndex = 0;
  int32_t healthStealIndex = 0;

  platform::Object* panel = nullptr;
  std::vector<platform::Object*> slotLines;  // one per prize, in the machine's order
  platform::Object* slotReturn = nullptr;
  platform::Object* slotNet = nullptr;        // this life's pulls and their result
  std::vector<platform::Object*> wheelLines;  // one per sector, in the wheel's order
  platform::Object* wheelReturn = nullptr;
  platform::Object* wheelNet = nullptr;
  platform::Object* foodTheft = nullptr;
  platform::Object* medicineTheft = nullptr;
  std::vector<platform::Object*> shiftLines;  // one per risky job; the rest hidden

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Update() override;

  // Shows the panel with the figures of this moment.
  void OpenOdds();
  void CloseOdds();

  // The localization keys of the panel's texts.
  static const std::vector<std::string>& TextKeys();

 private:
  void Refresh();
  // Everything the figures depend on, so an idle frame works nothing out.
  std::string inputs_;
};

}  // namespace game
