// `streetlife` plays the game in the terminal; `streetlife COMMAND …` runs one of the commands
// below, each with options of its own (`streetlife COMMAND --help`).
#include <string_view>

#include "app/Options.h"
#include "shells/console/Console.h"
#include "shells/tui/Tui.h"
#include "sim/Simulate.h"

namespace {

const app::Subcommand kSubcommands[] = {
    {"console", "the headless console: commands in, one answer a line out", console::Main},
    {"simulate", "bots play many lives and a report says how they fared", sim::Main},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1)
    for (const app::Subcommand& s : kSubcommands)
      if (std::string_view(argv[1]) == s.name) return s.main(argc - 1, argv + 1);
  return tui::Main(argc, argv, kSubcommands);
}
