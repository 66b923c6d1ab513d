// The command line of every shell, read by one parser: each command declares its options once,
// and the same declarations read the arguments and print `--help`.
//
// Numbers are whole numbers in decimal digits within a range of their own (`1e9`, `60x`, `-1`
// for an unsigned value are refused, never rounded or wrapped); a fault is one line naming the
// option and the value, and the command exits with status 2.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

struct GameOptions;

class OptionParser {
 public:
  // `command` as the player types it ("streetlife console"); `about` says what it does.
  OptionParser(std::string command, std::string about);

  // An option without a value.
  void Flag(const std::string& name, const std::string& help, bool& target);
  // A text value, never empty.
  void Text(const std::string& name, const std::string& valueName, const std::string& help,
            std::string& target);
  // A value of a command's own kind: `read` stores it and returns "" or says what is wrong with
  // it ("no strategy \"x\""); the message then names the option.
  void Value(const std::string& name, const std::string& valueName, const std::string& help,
             std::function<std::string(const std::string&)> read);
  // A whole number from `min` to `max`.
  template <class T>
  void Number(const std::string& name, const std::string& valueName, const std::string& help, T min,
              T max, T& target) {
    Add({name, valueName, help, [=, &target](const std::string& text) {
           return ReadNumber(name, text, min, max, target);
         }});
  }
  template <class T>
  void Number(const std::string& name, const std::string& valueName, const std::string& help, T min,
              T max, std::optional<T>& target) {
    Add({name, valueName, help, [=, &target](const std::string& text) {
           T value{};
           std::string error = ReadNumber(name, text, min, max, value);
           if (error.empty()) target = value;
           return error;
         }});
  }
  // Two options that may not be given together.
  void Exclusive(const std::string& a, const std::string& b);
  // Printed by `--help` after the options (a command's own list of things, say).
  void Epilogue(const std::string& text) { epilogue_ += text; }

  struct Outcome {
    bool help = false;  // `--help` or `-h` was given: nothing else was read
    std::string error;  // empty when every argument was read
  };
  Outcome Read(const std::vector<std::string>& args) const;
  // Reads argv[1..argc) (argv[0] is the command's own word). On `--help` prints the help to
  // `out` and returns 0; on a fault prints it to `err` and returns 2; otherwise nothing.
  std::optional<int> Run(int argc, char** argv, std::ostream& out, std::ostream& err) const;
  std::string Help() const;
  // One row of a help list: `left` padded to `width` columns (UTF-8: a column a character).
  static std::string Row(const std::string& left, size_t width, const std::string& right);

 private:
  struct Option {
    std::string name, valueName, help;
    std::function<std::string(const std::string&)> read;  // returns the fault, or ""
  };
  void Add(Option option);
  static std::string Quoted(const std::string& text);

  template <class T>
  static std::string ReadNumber(const std::string& name, const std::string& text, T min, T max,
                                T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (text.empty() || fault != std::errc() || stop != end || value < min || value > max)
      return name + " needs a whole number from " + std::to_string(min) + " to " +
             std::to_string(max) + ", not " + Quoted(text);
    out = value;
    return "";
  }

  std::string command_, about_, epilogue_;
  std::vector<Option> options_;
  std::vector<std::pair<std::string, std::string>> exclusive_;
};

// The options every shell that runs the game takes: --assets, --prefs, --memory-prefs, --lang.
void AddGameOptions(OptionParser& parser, GameOptions& game);
// --fps: the frames a second of game time is cut into.
void AddFrameRate(OptionParser& parser, int& fps);
// --seed: every random source draws from this seed.
void AddSeed(OptionParser& parser, std::optional<uint64_t>& seed);

// A word after `streetlife` that runs a command of its own (`streetlife console …`).
struct Subcommand {
  const char* name;
  const char* about;
  int (*main)(int argc, char** argv);  // argv[0] is the subcommand's name
};
// Lists the subcommands under the options of the plain command.
void AddSubcommands(OptionParser& parser, std::span<const Subcommand> subcommands);

}  // namespace app
