// The real game, in memory, on a new life in the game scene: what the shop tests drive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "shells/console/Console.h"

namespace shops {

using Json = nlohmann::ordered_json;

class ShopsGame {
 public:
  explicit ShopsGame(const std::string& language = "ru") {
    console::ConsoleOptions o;
    o.game.assetsDir = STREETLIFE_ASSETS_DIR;
    o.game.memoryPrefs = true;
    o.game.languageCode = language;
    o.game.seed = 1;
    console_ = std::make_unique<console::Console>(std::move(o));
    Ok("call MenuController.StartNewGame");
    Ok("frames 2");
    EXPECT_EQ(Cmd("scene"), "\"GameScene\"");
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

  std::string Cmd(const std::string& command) {
    return console_->Execute(command).value_or("<nothing>");
  }
  // A command that must succeed.
  void Ok(const std::string& command) { EXPECT_EQ(Cmd(command), "ok") << command; }

  Json Get(const std::string& path) {
    const std::string answer = Cmd("get " + path);
    Json j = Json::parse(answer, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << path << " → " << answer;
    return j;
  }
  int64_t Int(const std::string& path) {
    Json j = Get(path);
    return j.is_number_integer() ? j.get<int64_t>() : INT64_MIN;
  }
  double Real(const std::string& path) {
    Json j = Get(path);
    return j.is_number() ? j.get<double>() : -1e9;
  }
  bool Flag(const std::string& path) {
    Json j = Get(path);
    return j.is_boolean() && j.get<bool>();
  }
  std::string Text(const std::string& path) {
    Json j = Get(path);
    return j.is_string() ? j.get<std::string>() : "<not a string>";
  }
  void Set(const std::string& path, const Json& value) { Ok("set " + path + " " + value.dump()); }
  // Scripts the next draws of the engine's random source.
  void Draws(const std::string& values) { Ok("rng engine " + values); }
  std::string Press(const std::string& ref) { return Cmd("press " + ref); }
  std::string Call(const std::string& op) { return Cmd("call " + op); }

  std::string Status() { return Text("#statusBox.text"); }
  void ShowStatus(const std::string& text) { Set("#statusBox.text", text); }
  // A message of the game's message table.
  std::string Message(const std::string& field) { return Text("GameController." + field); }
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

  console::Console& console() { return *console_; }

 private:
  std::unique_ptr<console::Console> console_;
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
