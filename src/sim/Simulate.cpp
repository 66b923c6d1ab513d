/*
 * Runs the bots from the command line and reports how their lives went. `Main` reads the options,
 * checks the rule names against the chosen assets, and then, for each rule set in turn, learns,
 * plays and summarises before anything is printed. The table goes to standard output, while
 * progress and errors go to standard error, so the output can be redirected cleanly. The exit code
 * is 2 for an unknown rule set and 1 for a failed run or report.
 */
#include "sim/Simulate.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "core/RuleSet.h"
#include "platform/Assets.h"
#include "platform/Json.h"
#include "sim/Bot.h"
#include "sim/Report.h"

namespace sim {

namespace {

// Holds the defaults, which the help texts in `Parser` repeat in words; change both together. An
// empty `strategies` means all of them and is filled in by `Main`.
struct Options {
  uint64_t lives = 100;
  std::vector<std::string> strategies;
  uint64_t seed = 1;
  uint64_t jobs = 1;
  std::string report;
  std::vector<std::string> ruleSets = {"classic", "hard"};
  std::string assets;
  uint64_t minutes = 0;  // 0: no limit
};

game::RuleBook RulesOf(const std::string& assetsDir) {
  platform::DirAssets assets(assetsDir.empty() ? app::Game::DefaultAssetsDir() : assetsDir);
  game::RuleBook book;
  std::vector<std::string> errors;
  game::RuleBook::Load(assets, book, errors);
  return book;
}

// Empty parts are dropped: "a,,b," gives a and b, and "," gives nothing, which the option handlers
// refuse. Spaces are kept as part of a name.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) out.push_back(part);
  return out;
}

// Every option in one place.
app::OptionParser Parser(Options& o) {
  // Joined here so that the help always lists the strategies that `IsStrategy` is asked about.
  std::string names;
  for (const std::string& s : StrategyNames()) names += (names.empty() ? "" : " ") + s;
  // The handlers keep a reference to `o`, so it must outlive the parser. Each returns an error
  // text, or an empty one when the value is accepted.
  app::OptionParser parser("streetlife simulate",
                           "Bots play many lives through the real game; a table (and, if asked, "
                           "an HTML report) says how they fared.");
  parser.Number<uint64_t>("--lives", "N", "lives to play (default 100)", 1, 100'000'000, o.lives);
  parser.Value("--strategy", "NAME[,NAME...]|all",
               "the bots that play: " + names + " (default all)",
               [&o](const std::string& v) -> std::string {
                 // Only the whole value "all" is special; inside a list it is looked up like any
                 // other name.
                 if (v == "all") {
                   o.strategies = StrategyNames();
                   return "";
                 }
                 // Every name is checked before the list is stored, so a bad one leaves the
                 // earlier choice untouched.
                 for (const std::string& s : Split(v))
                   if (!IsStrategy(s)) return "no strategy " + platform::Excerpt(s);
                 o.strategies = Split(v);
                 return o.strategies.empty() ? "no strategy named" : "";
               });
  parser.Number<uint64_t>("--seed", "S", "the seed of the first life (default 1)", 0,
                          std::numeric_limits<uint64_t>::max(), o.seed);
  parser.Number<uint64_t>("--jobs", "J", "games played at once, each on a thread (default 1)", 1,
                          1024, o.jobs);
  parser.Value("--rules", "SET[,SET...]",
               "the rule sets (or single rules) to play (default classic,hard)",
               [&o](const std::string& v) -> std::string {
                 o.ruleSets = Split(v);
                 return o.ruleSets.empty() ? "no rule set named" : "";
               });
  parser.Text("--report", "FILE.html", "also write a self-contained HTML report there", o.report);
  parser.Text("--assets", "DIR", "play the data in DIR (default: the build's assets/)", o.assets);
  parser.Number<uint64_t>("--minutes", "M",
                          "begin no life after M minutes; each table then has the lives every "
                          "strategy finished (the rule sets are played one after another)",
                          1, 100'000, o.minutes);
  return parser;
}

// A bar on standard error, redrawn at most a few times a second.
class Progress {
 public:
  explicit Progress(uint64_t total) : total_(total), start_(Clock::now()), last_(start_) {}
  void Step(uint64_t done) {
    const auto now = Clock::now();
    // The last step is drawn however soon it comes, so the bar ends full and the line gets its
    // newline.
    if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const int width = 30;
    // Rounded down: 50 of 400 lives fill 3 of the 30 places. `done` must not exceed the total, or
    // the count of dots would go negative.
    const int filled = static_cast<int>(width * done / std::max<uint64_t>(total_, 1));
    std::fprintf(stderr, "\r[%s%s] %llu/%llu lives, %.0f s", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total_), seconds);
    if (done >= total_) std::fprintf(stderr, "\n");
  }

 private:
  using Clock = std::chrono::steady_clock;
  uint64_t total_;
  // Members are initialised in the order they are declared, and `last_` copies `start_`, so
  // `start_` has to come first.
  Clock::time_point start_, last_;
};

}  // namespace

int Main(int argc, char** argv) {
  Options o;
  // A status means the parser has settled the run, and the program ends with it.
  if (std::optional<int> status = Parser(o).Run(argc, argv, std::cout, std::cerr)) return *status;
  if (o.strategies.empty()) o.strategies = StrategyNames();
  // Checked once every option is read: the rule sets are those of the assets asked for.
  const game::RuleBook book = RulesOf(o.assets);
  for (const std::string& r : o.ruleSets)
    if (game::RuleSet set; !book.Find(r, set)) {
      std::cerr << "streetlife simulate: --rules: no rule set or rule " << platform::Excerpt(r)
                << "\n";
      return 2;
    }

  std::vector<Summary> summaries;
  // Each strategy plays the full number of lives under each rule set: 100 lives, 3 strategies and
  // 2 rule sets make 600.
  Progress progress(o.lives * o.strategies.size() * o.ruleSets.size());
  uint64_t done = 0;
  // One deadline for the whole run, not one per rule set, so a slow first set leaves less time for
  // the next.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(o.minutes);
  const std::function<bool()> stop = [&o, deadline] {
    // Without a limit the deadline is the moment of the start and has already passed, so the test
    // for 0 must stay.
    return o.minutes > 0 && std::chrono::steady_clock::now() >= deadline;
  };
  // Ends as the smallest number of lives that any rule set finished, for the title of the report.
  uint64_t played = o.lives;
  try {
    for (const std::string& rules : o.ruleSets) {
      PlayerOptions po;
      po.assetsDir = o.assets;
      po.seed = o.seed;
      // The player's options mark the classic rules by an empty name.
      po.ruleSet = rules == "classic" ? "" : rules;
      // Learned anew for each rule set, since knowledge gained under one need not hold under
      // another.
      const Knowledge knowledge = Learn(po);
      const uint64_t before = done;
      const std::vector<std::vector<Life>> lives = PlayLives(
          po, knowledge, o.strategies, o.lives, o.jobs,
          [&](uint64_t n) {
            // The count starts again with each call, so the lives of the earlier rule sets are
            // added to keep the bar moving forward.
            done = before + n;
            progress.Step(done);
          },
          kAgeCap, stop);
      // The first strategy's count stands for all of them.
      const uint64_t finished = lives.front().size();
      played = std::min(played, finished);
      if (finished < o.lives)
        std::cerr << "\nstreetlife simulate: " << rules << ": stopped after " << o.minutes
                  << " minutes: " << finished << " of " << o.lives << " lives of each strategy\n";
      if (finished == 0) continue;
      // The outer index of `lives` is the strategy's place in `o.strategies`, so the two must keep
      // the same order.
      for (size_t s = 0; s < o.strategies.size(); ++s)
        summaries.push_back(Summarize(rules, o.strategies[s], lives[s]));
    }
  } catch (const std::exception& e) {
    std::cerr << "streetlife simulate: " << e.what() << "\n";
    return 1;
  }
  WriteTable(std::cout, summaries);
  // Written after the table, so the results are already printed if the file can't be made.
  if (!o.report.empty()) {
    std::ofstream f(o.report);
    WriteHtml(f, summaries,
              "Streetlife: " + std::to_string(played) + " lives per strategy, seed " +
                  std::to_string(o.seed));
    // A stream that failed to open stays failed and ignores the writes, so one test here also
    // covers the opening.
    if (!f) {
      std::cerr << "streetlife simulate: cannot write " << o.report << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace sim
