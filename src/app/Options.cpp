/*
 * Matches command-line words against a table of declared options and prints the help from the same
 * table. Each declaring call appends an entry whose closure writes straight into the caller's
 * variable and returns a fault text, empty on success. Read walks the arguments and stops at the
 * first fault; Run turns that outcome into printed text and an exit status. Declarations must
 * therefore come before Run or Help, and the variables they bind must still be alive when the
 * arguments are read.
 */
#include "app/Options.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "app/Game.h"
#include "platform/Json.h"

namespace app {

OptionParser::OptionParser(std::string command, std::string about)
    : command_(std::move(command)), about_(std::move(about)) {}

void OptionParser::Add(Option option) { options_.push_back(std::move(option)); }

// The empty value name is what tells Read not to consume the next argument, so the closure ignores
// the text it is handed.
void OptionParser::Flag(const std::string& name, const std::string& help, bool& target) {
  Add({name, "", help, [&target](const std::string&) {
         target = true;
         return std::string();
       }});
}

void OptionParser::Text(const std::string& name, const std::string& valueName,
                        const std::string& help, std::string& target) {
  // The name is copied because the closure outlives this call, while the target stays a reference
  // to the caller's variable.
  Add({name, valueName, help, [name, &target](const std::string& text) {
         if (text.empty()) return name + " needs a value, not \"\"";
         target = text;
         return std::string();
       }});
}

void OptionParser::Value(const std::string& name, const std::string& valueName,
                         const std::string& help,
                         std::function<std::string(const std::string&)> read) {
  Add({name, valueName, help, [name, read = std::move(read)](const std::string& text) {
         std::string fault = read(text);
         return fault.empty() ? fault : name + ": " + fault;
       }});
}

void OptionParser::Exclusive(const std::string& a, const std::string& b) {
  exclusive_.emplace_back(a, b);
}

// A value as the message shows it: short, and with nothing in it that could move the cursor.
std::string OptionParser::Quoted(const std::string& text) { return platform::Excerpt(text); }

std::string OptionParser::Row(const std::string& left, size_t width, const std::string& right) {
  size_t columns = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter adds
  // one column.
  for (char c : left) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // With width 14, "--lang CODE" has 11 columns and gets 5 spaces. The comparison keeps the
  // unsigned subtraction from wrapping when the left part is the wider one; it then gets 2.
  return "  " + left + std::string(width > columns ? width - columns + 2 : 2, ' ') + right + "\n";
}

// Targets are written as the walk goes, so a fault leaves the options before it already stored. An
// option given twice is read twice, and the later value stands.
OptionParser::Outcome OptionParser::Read(const std::vector<std::string>& args) const {
  Outcome outcome;
  std::set<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help wins over whatever follows it, but a fault earlier in the line is reported first.
    if (a == "--help" || a == "-h") return {true, ""};
    auto option = std::find_if(options_.begin(), options_.end(),
                               [&](const Option& o) { return o.name == a; });
    if (option == options_.end()) {
      outcome.error = "unknown option " + Quoted(a) + " (" + command_ + " --help lists them)";
      return outcome;
    }
    std::string value;
    if (!option->valueName.empty()) {
      if (i + 1 >= args.size()) {
        outcome.error = a + " needs a value (" + a + " " + option->valueName + ")";
        return outcome;
      }
      // The next word is taken as the value even if it starts with dashes, and the increment keeps
      // the loop from reading it again as an option.
      value = args[++i];
    }
    outcome.error = option->read(value);
    if (!outcome.error.empty()) return outcome;
    given.insert(a);
  }
  // Checked once all arguments are read, so the order in which the two were given does not matter.
  for (const auto& [a, b] : exclusive_)
    if (given.count(a) && given.count(b)) {
      outcome.error = a + " and " + b + " exclude each other";
      return outcome;
    }
  return outcome;
}

std::optional<int> OptionParser::Run(int argc, char** argv, std::ostream& out,
                                     std::ostream& err) const {
  // An argc of 0 gives an empty range here; a plain argv + 1 would start past the end.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  Outcome outcome = Read(args);
  if (outcome.help) {
    out << Help();
    return 0;
  }
  if (!outcome.error.empty()) {
    err << command_ << ": " << outcome.error << "\n";
    return 2;
  }
  return std::nullopt;
}

std::string OptionParser::Help() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Option& o : options_)
    rows.emplace_back(o.valueName.empty() ? o.name : o.name + " " + o.valueName, o.help);
  // Read handles these two words itself, so they are in no table entry and need a row of their
  // own, added before the width is measured.
  rows.emplace_back("-h, --help", "print this list and stop");
  size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  std::string text = "usage: " + command_ + " [OPTION...]\n" + about_ + "\n\noptions:\n";
  for (const auto& [left, right] : rows) text += Row(left, width, right);
  for (const auto& [a, b] : exclusive_) text += "(" + a + " and " + b + " exclude each other)\n";
  if (!epilogue_.empty()) text += "\n" + epilogue_;
  return text;
}

void AddGameOptions(OptionParser& parser, GameOptions& game) {
  parser.Text("--assets", "DIR", "play the data in DIR (default: the build's assets/)",
              game.assetsDir);
  parser.Text("--prefs", "FILE",
              "keep the saved life in FILE (default: ~/.local/share/streetlife/prefs.json)",
              game.prefsFile);
  parser.Flag("--memory-prefs", "save nothing: the life lasts as long as the process",
              game.memoryPrefs);
  parser.Text("--lang", "CODE",
              "the device's language: ru is Russian, anything else English (default: from "
              "LC_ALL, LC_MESSAGES, LANG)",
              game.languageCode);
  // Game looks at memoryPrefs before prefsFile, so without this rule the file would be silently
  // ignored.
  parser.Exclusive("--prefs", "--memory-prefs");
}

void AddFrameRate(OptionParser& parser, int& fps) {
  parser.Number("--fps", "N", "frames per second of game time (default 60)", 1, 1000, fps);
}

void AddSeed(OptionParser& parser, std::optional<uint64_t>& seed) {
  // The type is spelled out because 0 and UINT64_MAX have different types and deduction would
  // fail. The optional stays empty when no seed is given.
  parser.Number<uint64_t>("--seed", "N", "every random source draws from this seed", 0, UINT64_MAX,
                          seed);
}

void AddSubcommands(OptionParser& parser, std::span<const Subcommand> subcommands) {
  size_t width = 0;
  for (const Subcommand& s : subcommands) width = std::max(width, std::string(s.name).size());
  std::string text = "commands (each with its own --help):\n";
  for (const Subcommand& s : subcommands) text += OptionParser::Row(s.name, width, s.about);
  parser.Epilogue(text);
}

}  // namespace app
