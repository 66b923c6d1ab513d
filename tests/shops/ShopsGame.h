// The real game, in memory, on a new life in the game scene: what the shop tests drive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameConsole.h"

namespace shops {

using support::Json;

// The shops' own readings and settings on top of the console every test uses.
class ShopsGame : public support::GameConsole {
 public:
  explicit ShopsGame(const std::string& language = "ru")
      : support::GameConsole(support::RealOptions(language)) {
    NewLife();
    // A known, quiet start: no money, no respect, bars half full, no day part lived yet.
    Set("GameController.MoneyValue", 0);
    Set("GameController.DollarsValue", 0);
    Set("GameController.BottlesValue", 0);
    Set("GameController.RespectValue", 0);
    for (const char* bar :
         {"healthbar.imgHealthBar", "satietybar.imgSatietybar", "moodbar.imgMoodbar"})
      Set(std::string("GameController.") + bar + ".fill", 0.5);
    ShowStatus("");
  }

  std::string Rub() { return Message("CurrencyRUB"); }
  std::string Dollar() { return Message("CurrencyDOLLAR"); }

  int64_t Money() { return Int("GameController.MoneyValue"); }
  int64_t Dollars() { return Int("GameController.DollarsValue"); }
  int64_t Bottles() { return Int("GameController.BottlesValue"); }
  int64_t DayPart() { return Int("GameController._dayPart"); }
  int64_t Day() { return Int("GameController.currDayLive"); }
  double Health() { return Real("GameController.healthbar.imgHealthBar.fill"); }
  double Satiety() { return Real("GameController.satietybar.imgSatietybar.fill"); }
  double Mood() { return Real("GameController.moodbar.imgMoodbar.fill"); }
  void Vitals(double health, double satiety, double mood) {
    Set("GameController.healthbar.imgHealthBar.fill", health);
    Set("GameController.satietybar.imgSatietybar.fill", satiety);
    Set("GameController.moodbar.imgMoodbar.fill", mood);
  }
  void Own(const std::string& flag, bool value = true) { Set("ThingsController." + flag, value); }

  console::Console& console() { return *this; }
};

// An effect-free catalogue entry: every effect field zero or off, not stealable.
inline Json NoEffects() {
  Json e = Json::object();
  for (const char* f : {"health", "minHealth", "maxHealth", "satiety", "minSatiety", "maxSatiety",
                        "mood", "minMood", "maxMood"})
    e[f] = 0.0;
  for (const char* f : {"bottles", "minBottle", "maxBottle", "money", "minMoney", "maxMoney",
                        "dollars", "minDollars", "maxDollars", "arrest"})
    e[f] = 0;
  for (const char* f : {"HealthPlus", "HealthRandom", "SatietyPlus", "SatietyRandom", "MoodPlus",
                        "MoodRandom", "BottlesPlus", "BottlesRandom", "MoneyPlus", "BootlesRandom",
                        "DollarsPlus", "DollarsRandom"})
    e[f] = false;
  return e;
}

// `base` with the members of `changes` written over it.
inline Json With(Json base, const Json& changes) {
  for (auto it = changes.begin(); it != changes.end(); ++it) base[it.key()] = it.value();
  return base;
}

}  // namespace shops
