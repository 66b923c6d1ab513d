// The headless console: runs the real scenes from commands, one a line, and answers each with
// exactly one line (a JSON value, `ok`, or `error: …`). Tests, benchmarks and bug reports drive
// the game through it, so its command set stays stable.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"

namespace console {

struct ConsoleOptions {
  app::GameOptions game;
  int fps = 60;
};

class Console {
 public:
  explicit Console(ConsoleOptions options);  // throws app::StartupError
  ~Console();

  // Runs one command; nothing for a blank line or a comment.
  std::optional<std::string> Execute(const std::string& line);
  // Runs every line of `in`, printing each answer to `out` at once. Returns the exit status.
  int Run(std::istream& in, std::ostream& out);

  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  app::Game& game() { return *game_; }

 private:
  std::string Dispatch(const std::string& command, const std::string& rest);
  void RunFrames(long long n);

  std::unique_ptr<app::Game> game_;
  int fps_;
  bool finished_ = false;
  bool failed_ = false;
};

// `streetlife console [--assets DIR] [--prefs FILE | --memory-prefs] [--lang CODE] [--seed N]
// [--fps N] [--script FILE]`; argv[0] is "console".
int Main(int argc, char** argv);

}  // namespace console
