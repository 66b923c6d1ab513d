// The headless console: runs the real scenes from commands, one a line, and answers each with
// exactly one line (a JSON value, `ok`, or `error: …`). Tests, benchmarks and bug reports drive
// the game through it, so its command set stays stable.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/Result.h"

namespace platform {
class FieldRef;
class Object;
using FieldResult = Result<std::unique_ptr<FieldRef>>;
}  // namespace platform

namespace console {

struct ConsoleOptions {
  app::GameOptions game;
  int fps = 60;
  // Advance time as a shell that sleeps while the game is idle: `frames`/`seconds` run a frame
  // only where the game asks for one (Runtime::NextFrameIn, on the grid of 1/fps), each with the
  // time since the last, and any other command first runs a frame of the time slept.
  bool sleeping = false;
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
  // Frames the game has run (fewer than asked for when sleeping).
  long long framesRun() const { return framesRun_; }
  bool failed() const { return failed_; }
  app::Game& game() { return *game_; }

  // One command: how it is typed, and what it answers.
  struct Command {
    const char* name;
    const char* arguments;  // "" when it takes none
    const char* answers;
    // The answer, or why the command failed (printed as `error: <why>`).
    platform::Result<std::string> (Console::*run)(const std::string& rest);
  };
  static std::span<const Command> Commands();
  static std::string Usage(const Command& command);  // "frames N"
  // The commands, one a line, as `--help` lists them.
  static std::string CommandsHelp();

 private:
  platform::Result<std::string> Dispatch(const std::string& command, const std::string& rest);
  void RunFrames(long long n);
  // One frame standing for `frames` frames of 1/fps.
  void Advance(long long frames);
  void CatchUp();
  platform::FieldResult Resolve(const std::string& path);
  platform::Result<platform::Object*> ResolveObject(const std::string& path);

  platform::Result<std::string> Frames(const std::string& rest);
  platform::Result<std::string> Seconds(const std::string& rest);
  platform::Result<std::string> PressObject(const std::string& rest);
  platform::Result<std::string> SlideObject(const std::string& rest);
  platform::Result<std::string> TypeText(const std::string& rest);
  platform::Result<std::string> Call(const std::string& rest);
  platform::Result<std::string> Get(const std::string& rest);
  platform::Result<std::string> Set(const std::string& rest);
  platform::Result<std::string> Status(const std::string& rest);
  platform::Result<std::string> SceneName(const std::string& rest);
  platform::Result<std::string> Event(const std::string& rest);
  platform::Result<std::string> Prefs(const std::string& rest);
  platform::Result<std::string> Export(const std::string& rest);
  platform::Result<std::string> Import(const std::string& rest);
  platform::Result<std::string> Rng(const std::string& rest);
  platform::Result<std::string> Log(const std::string& rest);
  platform::Result<std::string> Dump(const std::string& rest);
  platform::Result<std::string> Help(const std::string& rest);

  std::unique_ptr<app::Game> game_;
  int fps_;
  bool sleeping_;
  long long owed_ = 0;  // frames' worth of time slept and not yet given to the game
  long long framesRun_ = 0;
  bool finished_ = false;
  bool failed_ = false;
};

// The console's options; reading them fills `options` and `script`.
app::OptionParser Options(ConsoleOptions& options, std::string& script);
// `streetlife console [OPTION...]` (`--help` lists them); argv[0] is "console".
int Main(int argc, char** argv);

}  // namespace console
