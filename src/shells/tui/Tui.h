// The terminal shell: the whole game in a terminal, drawn from the scene's object tree.
#pragma once

#include <span>
#include <string>

#include "app/Game.h"
#include "app/Options.h"

namespace tui {

struct ShellOptions {
  app::GameOptions game;
  int fps = 60;
  std::string logFile;  // empty: streetlife.log beside the store
};

// The terminal shell's options; reading them fills `options`.
app::OptionParser Options(ShellOptions& options);

// `streetlife [OPTION...]` (`--help` lists them, and the subcommands); returns the process's exit
// status.
int Main(int argc, char** argv, std::span<const app::Subcommand> subcommands = {});

}  // namespace tui
