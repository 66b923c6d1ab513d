// A console on the real scenes and texts, in memory, for the tests of a life.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Json.h"
#include "shells/console/Console.h"

namespace life {

inline std::unique_ptr<console::Console> RealConsole(const std::string& languageCode = "ru",
                                                     int fps = 60) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = languageCode;
  options.game.seed = 1;
  options.fps = fps;
  return std::make_unique<console::Console>(std::move(options));
}

// Runs a command and returns its one line.
inline std::string Cmd(console::Console& c, const std::string& command) {
  return c.Execute(command).value_or("<nothing>");
}

// Runs a command that must succeed.
inline void Ok(console::Console& c, const std::string& command) {
  EXPECT_EQ(Cmd(c, command), "ok") << command;
}

// The JSON value a `get` answers.
inline platform::Json Get(console::Console& c, const std::string& path) {
  std::string answer = Cmd(c, "get " + path);
  platform::Json j = platform::ParseJson(answer);
  EXPECT_FALSE(j.is_discarded()) << path << ": " << answer;
  return j;
}

inline std::string Text(console::Console& c, const std::string& path) {
  platform::Json j = Get(c, path);
  return j.is_string() ? j.get<std::string>() : "<not a string: " + j.dump() + ">";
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

}  // namespace life
