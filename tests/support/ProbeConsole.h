// A console on the engine's fixture scenes, in memory, for tests.
#pragma once

#include <memory>
#include <string>

#include "shells/console/Console.h"

namespace probe {

inline std::unique_ptr<console::Console> FixtureConsole(const std::string& scene = "Probe",
                                                        int fps = 60) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_TEST_FIXTURES;
  options.game.memoryPrefs = true;
  options.game.languageCode = "en";
  options.game.seed = 7;
  options.game.firstScene = scene;
  options.game.startupChecks = false;
  options.fps = fps;
  return std::make_unique<console::Console>(std::move(options));
}

// Runs a command and returns its one line.
inline std::string Cmd(console::Console& c, const std::string& command) {
  return c.Execute(command).value_or("<nothing>");
}

}  // namespace probe
