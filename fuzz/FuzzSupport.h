// What the fuzz targets share: a failure that libFuzzer records as a finding, and a console on
// the real scenes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/Reflect.h"
#include "shells/console/Console.h"

namespace fuzz {

// A property the input broke: printed, then abort(), which libFuzzer keeps as a crash input.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

// A text the straight reader takes is one the tree reader takes too, as the very same record.
template <class Value>
void ReadsAsTheTreeDoes(const std::string& text, const std::string& what) {
  Value plain;
  if (!platform::ReadPlainText(plain, text)) return;
  std::vector<std::string> errors;
  platform::ReadContext ctx;
  ctx.errors = &errors;
  Value tree;
  const platform::Json json = platform::ParseJson(text);
  if (json.is_discarded() || !platform::ReadRecord(tree, json, ctx, what))
    Broken("a " + what + " read straight is refused by the tree reader: " +
           (errors.empty() ? "not JSON" : errors[0]));
  if (platform::WriteValue(plain).dump() != platform::WriteValue(tree).dump())
    Broken("a " + what + " reads otherwise straight than through the tree");
}

// A value that `read` (text, value → its faults) takes from `text` writes out as a text that
// reads back to the very same value; the text is the tree's, to the byte.
template <class Value, class Read>
void ReadsBackAsWritten(const std::string& text, Read read, const std::string& what) {
  ReadsAsTheTreeDoes<Value>(text, what);
  Value value;
  if (!read(text, value).empty()) return;
  const std::string written = platform::WriteText(value);
  if (written != platform::WriteValue(value).dump())
    Broken("a " + what + " is written otherwise than its tree: " + written.substr(0, 400));
  ReadsAsTheTreeDoes<Value>(written, what);
  Value again;
  if (auto errors = read(written, again); !errors.empty())
    Broken("a written " + what + " does not read back: " + errors[0]);
  if (platform::WriteValue(again).dump() != written)
    Broken("a " + what + " changed on its way through a save: " + written.substr(0, 400));
}

// A console on the real scenes. One kept for the whole run is built once and never destroyed.
inline std::unique_ptr<console::Console> RealConsole() {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = "en";
  options.game.seed = 1;
  return std::make_unique<console::Console>(std::move(options));
}

inline console::Console& KeptConsole() {
  static console::Console* kept = RealConsole().release();
  return *kept;
}

// Runs a command that must succeed.
inline void Must(console::Console& c, const std::string& command) {
  const std::string answer = c.Execute(command).value_or("<nothing>");
  if (answer != "ok") Broken(command + " answered " + answer.substr(0, 400));
}

// The console keeps its game's debug log in memory; nothing piles up across millions of runs.
inline void DropLog(console::Console& c) { c.game().log().Take(); }

}  // namespace fuzz
