// Every shell reads its command line through the one option parser: the same faults are refused
// in the same words (the option, the value), with exit status 2, and --help lists every option.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "shells/console/Console.h"
#ifndef __EMSCRIPTEN__
#include "shells/tui/Tui.h"
#endif

namespace {

// What one run of a parser left behind. An empty status means the arguments were accepted and the
// shell may go on; 0 follows --help, and 2 a refusal.
struct Outcome {
  std::optional<int> status;
  std::string out, err;
};

// Runs the parser on a C-style argument array. The pointers lead into the strings' own buffers, so
// `self` and `args` must stay alive and unresized until Run returns. `args` is a copy because argv
// needs writable characters.
Outcome Parse(const app::OptionParser& parser, std::vector<std::string> args) {
  std::vector<char*> argv;
  std::string self = "self";
  argv.push_back(self.data());
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  Outcome o;
  o.status = parser.Run(static_cast<int>(argv.size()), argv.data(), out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

// A shell's parser together with the settings it fills.
struct ConsoleShell {
  // The order of the members matters: they are initialised from top to bottom, and the parser is
  // built on `options` and `script`, which it later fills. Copying or moving the struct would
  // leave the new parser filling the old settings.
  console::ConsoleOptions options;
  std::string script;
  app::OptionParser parser = console::Options(options, script);
};
#ifndef __EMSCRIPTEN__
// The same order is needed here: the settings come before the parser that writes to them.
struct TerminalShell {
  tui::ShellOptions options;
  app::OptionParser parser = tui::Options(options);
};
#endif

// Runs `args` through every shell's parser; `check(command, outcome)` sees each.
void ForEveryShell(const std::vector<std::string>& args,
                   const std::function<void(const std::string&, const Outcome&)>& check) {
  // Each call makes new shells, so an option set by one case cannot exclude or alter an option of
  // the next.
  ConsoleShell console;
  check("streetlife console", Parse(console.parser, args));
#ifndef __EMSCRIPTEN__
  TerminalShell terminal;
  check("streetlife", Parse(terminal.parser, args));
#endif
}

TEST(Options, EveryShellRefusesTheSameFaultsNamingOptionAndValue) {
  const std::string fps = "--fps needs a whole number from 1 to 1000, not ";
  // The number must fill the whole value, so "60x", "1e9", "+60" and " 60" are all refused, while
  // 0 and 1001 lie just outside the range. The excerpt keeps 40 characters: of fifty 7s, forty are
  // shown before the ellipsis. Exclusive options are refused in either order with the same words.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--fps", "1e9"}, fps + "\"1e9\""},
      {{"--fps", "60x"}, fps + "\"60x\""},
      {{"--fps", "abc"}, fps + "\"abc\""},
      {{"--fps", "0"}, fps + "\"0\""},
      {{"--fps", "1001"}, fps + "\"1001\""},
      {{"--fps", "-60"}, fps + "\"-60\""},
      {{"--fps", "+60"}, fps + "\"+60\""},
      {{"--fps", " 60"}, fps + "\" 60\""},
      {{"--fps", "99999999999999999999"}, fps + "\"99999999999999999999\""},
      {{"--fps", ""}, fps + "\"\""},
      // A value is quoted short, and nothing in it can move the terminal's cursor.
      {{"--fps", "6\x1b[2J"}, fps + "\"6\\u001b[2J\""},
      {{"--fps", std::string(50, '7')}, fps + "\"" + std::string(40, '7') + "…\""},
      {{"--fps"}, "--fps needs a value (--fps N)"},
      {{"--prefs", "F", "--memory-prefs"}, "--prefs and --memory-prefs exclude each other"},
      {{"--memory-prefs", "--prefs", "F"}, "--prefs and --memory-prefs exclude each other"},
      {{"--lang", ""}, "--lang needs a value, not \"\""},
  };
  for (const Case& k : cases)
    ForEveryShell(k.args, [&](const std::string& command, const Outcome& o) {
      // An empty status does not equal 2, so arguments that were wrongly accepted fail here too.
      EXPECT_EQ(o.status, 2) << command << " " << k.message;
      // The message is compared whole, so the fault must be reported once, under the shell's own
      // command name and not under argv[0], which is "self".
      EXPECT_EQ(o.err, command + ": " + k.message + "\n");
      EXPECT_EQ(o.out, "");
    });
  ForEveryShell({"--frames", "9"}, [](const std::string& command, const Outcome& o) {
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              command + ": unknown option \"--frames\" (" + command + " --help lists them)\n");
  });
}

TEST(Options, TheSeedIsAnUnsignedWholeNumber) {
  const std::string seed = "--seed needs a whole number from 0 to 18446744073709551615, not ";
  // The largest seed is 2^64 - 1. The second value is one more than that, so it must be refused
  // rather than wrap round to 0.
  for (const char* bad : {"-1", "18446744073709551616", "1.5", "0x10"}) {
    ConsoleShell console;
    Outcome o = Parse(console.parser, {"--seed", bad});
    EXPECT_EQ(o.status, 2) << bad;
    EXPECT_EQ(o.err, "streetlife console: " + seed + "\"" + bad + "\"\n");
    // A refused value must leave the setting unset, not half filled.
    EXPECT_FALSE(console.options.game.seed.has_value()) << bad;
  }
  ConsoleShell console;
  EXPECT_EQ(Parse(console.parser, {"--seed", "18446744073709551615"}).status, std::nullopt);
  EXPECT_EQ(console.options.game.seed, UINT64_MAX);
}

TEST(Options, GoodValuesReachTheShells) {
  ConsoleShell console;
  // 1000 is the upper end of the range for --fps, and the terminal below takes 1, the lower end.
  // --prefs is left to the terminal because it cannot stand beside --memory-prefs.
  Outcome o = Parse(console.parser, {"--assets", "A", "--memory-prefs", "--lang", "ru", "--seed",
                                     "0", "--fps", "1000", "--script", "S"});
  EXPECT_EQ(o.status, std::nullopt) << o.err;
  EXPECT_EQ(console.options.game.assetsDir, "A");
  EXPECT_TRUE(console.options.game.memoryPrefs);
  EXPECT_EQ(console.options.game.languageCode, "ru");
  // The seed is optional, so a seed of 0 must arrive as a set value and not be taken for no seed.
  EXPECT_EQ(console.options.game.seed, 0u);
  EXPECT_EQ(console.options.fps, 1000);
  EXPECT_EQ(console.script, "S");
#ifndef __EMSCRIPTEN__
  TerminalShell terminal;
  o = Parse(terminal.parser, {"--prefs", "P", "--fps", "1", "--log", "L"});
  EXPECT_EQ(o.status, std::nullopt) << o.err;
  EXPECT_EQ(terminal.options.game.prefsFile, "P");
  EXPECT_EQ(terminal.options.fps, 1);
  EXPECT_EQ(terminal.options.logFile, "L");
#endif
}

// Looks for the word at the start of a help line: after a line break and two spaces, and followed
// by a space. A mention inside a description does not count, and neither does a longer word that
// merely begins the same way.
bool Lists(const std::string& help, const std::string& word) {
  return help.find("\n  " + word + " ") != std::string::npos;
}

TEST(Options, HelpListsEveryOption) {
  ConsoleShell console;
  // --help ends the reading of the arguments: the unknown option after it is never refused, and a
  // valid option before it does not stop the help from being shown.
  Outcome o = Parse(console.parser, {"--fps", "30", "--help", "--nonsense"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  for (const char* option : {"--assets DIR", "--prefs FILE", "--memory-prefs", "--lang CODE",
                             "--seed N", "--fps N", "--sleeping", "--script FILE", "-h, --help"})
    EXPECT_TRUE(Lists(o.out, option)) << option << " in\n" << o.out;
  // The console's commands too, each as it is typed.
  for (const console::Console::Command& c : console::Console::Commands())
    EXPECT_TRUE(Lists(o.out, console::Console::Usage(c))) << c.name;
#ifndef __EMSCRIPTEN__
  TerminalShell terminal;
  const app::Subcommand subcommands[] = {{"console", "the console", nullptr}};
  // The subcommands have to be added before the parser runs, or the help checked below would not
  // list "console".
  app::AddSubcommands(terminal.parser, subcommands);
  o = Parse(terminal.parser, {"-h"});
  EXPECT_EQ(o.status, 0);
  for (const char* option : {"--assets DIR", "--prefs FILE", "--memory-prefs", "--lang CODE",
                             "--fps N", "--log FILE", "-h, --help", "console"})
    EXPECT_TRUE(Lists(o.out, option)) << option << " in\n" << o.out;
#endif
}

}  // namespace
