// `streetlife` plays the game in the terminal; `streetlife console …` runs the headless console;
// `streetlife simulate …` lets bots play many lives and reports how they fared.
#include <string>

#include "shells/console/Console.h"
#include "sim/Simulate.h"

#ifdef STREETLIFE_HAVE_TUI
#include "shells/tui/Tui.h"
#endif

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "console") return console::Main(argc - 1, argv + 1);
  if (argc > 1 && std::string(argv[1]) == "simulate") return sim::Main(argc - 1, argv + 1);
#ifdef STREETLIFE_HAVE_TUI
  return tui::Main(argc, argv);
#else
  return console::Main(argc, argv);
#endif
}
