// The console every test drives the game through: the real scenes and texts, or the engine's
// fixture scenes, in memory. Its typed getters fail the test when the answer is not of the type
// asked for, so a wrong path or a changed field can never pass as a placeholder value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Json.h"
#include "shells/console/Console.h"

namespace support {

using platform::Json;

// Runs a command and returns its one line.
inline std::string Cmd(console::Console& c, const std::string& command) {
  return c.Execute(command).value_or("<nothing>");
}
// Runs a command that must succeed.
inline void Ok(console::Console& c, const std::string& command) {
  EXPECT_EQ(Cmd(c, command), "ok") << command;
}
// The JSON value `get PATH` answers; an error or anything not JSON fails the test.
inline Json Get(console::Console& c, const std::string& path) {
  const std::string answer = Cmd(c, "get " + path);
  Json j = platform::ParseJson(answer);
  if (j.is_discarded()) ADD_FAILURE() << "get " << path << " → " << answer;
  return j;
}
inline int64_t Int(console::Console& c, const std::string& path) {
  Json j = Get(c, path);
  if (j.is_number_integer()) return j.get<int64_t>();
  ADD_FAILURE() << path << " is not a whole number: " << j.dump();
  return 0;
}
inline double Real(console::Console& c, const std::string& path) {
  Json j = Get(c, path);
  if (j.is_number()) return j.get<double>();
  ADD_FAILURE() << path << " is not a number: " << j.dump();
  return 0;
}
inline bool Flag(console::Console& c, const std::string& path) {
  Json j = Get(c, path);
  if (j.is_boolean()) return j.get<bool>();
  ADD_FAILURE() << path << " is not true or false: " << j.dump();
  return false;
}
inline std::string Text(console::Console& c, const std::string& path) {
  Json j = Get(c, path);
  if (j.is_string()) return j.get<std::string>();
  ADD_FAILURE() << path << " is not a string: " << j.dump();
  return "";
}
// The menu's "new game", and the two frames the game scene needs to set the life up.
inline void NewLife(console::Console& c) {
  Ok(c, "call MenuController.StartNewGame");
  Ok(c, "frames 2");
  ASSERT_EQ(Cmd(c, "scene"), "\"GameScene\"");
}
// Leaves the game scene without saving and comes back through "continue".
inline void ReenterGame(console::Console& c) {
  Ok(c, "call GameController.panelLevelMainMenu");
  Ok(c, "frames 1");
  Ok(c, "call MenuController.ContinueGame");
  Ok(c, "frames 2");
  ASSERT_EQ(Cmd(c, "scene"), "\"GameScene\"");
}

// The same as members, for tests that hold the console as a value.
class GameConsole : public console::Console {
 public:
  explicit GameConsole(console::ConsoleOptions options) : console::Console(std::move(options)) {}

  std::string Cmd(const std::string& command) { return support::Cmd(*this, command); }
  void Ok(const std::string& command) { support::Ok(*this, command); }
  Json Get(const std::string& path) { return support::Get(*this, path); }
  int64_t Int(const std::string& path) { return support::Int(*this, path); }
  double Real(const std::string& path) { return support::Real(*this, path); }
  bool Flag(const std::string& path) { return support::Flag(*this, path); }
  std::string Text(const std::string& path) { return support::Text(*this, path); }

  void Set(const std::string& path, const Json& value) { Ok("set " + path + " " + value.dump()); }
  void Frames(int64_t n) { Ok("frames " + std::to_string(n)); }
  // Scripts the next draws of the engine's random source.
  void Draws(const std::string& values) { Ok("rng engine " + values); }
  std::string Press(const std::string& ref) { return Cmd("press " + ref); }
  std::string Call(const std::string& op) { return Cmd("call " + op); }

  std::string Status() { return Text("#statusBox.text"); }
  void ShowStatus(const std::string& text) { Set("#statusBox.text", text); }
  // A message of the game's message table, in the language of this life.
  std::string Message(const std::string& field) { return Text("GameController." + field); }

  void NewLife() { support::NewLife(*this); }
  void Reenter() { support::ReenterGame(*this); }
};

// The real scenes and texts, in memory, seeded with 1, in the main menu.
inline console::ConsoleOptions RealOptions(const std::string& languageCode = "ru", int fps = 60) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = languageCode;
  options.game.seed = 1;
  options.fps = fps;
  return options;
}
inline std::unique_ptr<GameConsole> RealConsole(const std::string& languageCode = "ru",
                                                int fps = 60) {
  return std::make_unique<GameConsole>(RealOptions(languageCode, fps));
}

// The engine's fixture scenes (tests/fixtures/scenes), in English, seeded with 7.
inline std::unique_ptr<GameConsole> FixtureConsole(const std::string& scene = "Probe",
                                                   int fps = 60) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_TEST_FIXTURES;
  options.game.memoryPrefs = true;
  options.game.languageCode = "en";
  options.game.seed = 7;
  options.game.firstScene = scene;
  options.game.startupChecks = false;
  options.fps = fps;
  return std::make_unique<GameConsole>(std::move(options));
}

}  // namespace support
