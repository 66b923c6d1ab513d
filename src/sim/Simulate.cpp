#include "sim/Simulate.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/RuleSet.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "sim/Bot.h"
#include "sim/Report.h"

namespace sim {

namespace {

struct Options {
  uint64_t lives = 100;
  std::vector<std::string> strategies;
  uint64_t seed = 1;
  uint64_t jobs = 1;
  std::string report;
  std::vector<std::string> ruleSets = {"classic", "hard"};
  std::string assets;
};

const char kUsage[] =
    "usage: streetlife simulate [--lives N] [--strategy NAME|all] [--seed S] [--jobs J]\n"
    "                           [--rules SET[,SET...]] [--report FILE.html] [--assets DIR]\n"
    "  strategies: bottles worker climber gambler trader greedy (default all)\n";

game::RuleBook RulesOf(const std::string& assetsDir) {
  platform::DirAssets assets(assetsDir.empty() ? app::Game::DefaultAssetsDir() : assetsDir);
  game::RuleBook book;
  std::vector<std::string> errors;
  game::RuleBook::Load(assets, book, errors);
  return book;
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) out.push_back(part);
  return out;
}

bool WholeNumber(const std::string& text, uint64_t min, uint64_t max, uint64_t& out) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoull(text);
  return out >= min && out <= max;
}

// Every option in one place; false with the message printed for a bad one.
bool Parse(int argc, char** argv, Options& o) {
  auto fail = [](const std::string& m) {
    std::cerr << "streetlife simulate: " << m << "\n" << kUsage;
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (i + 1 >= argc) return fail(a + " needs a value");
    const std::string v = argv[++i];
    if (a == "--lives") {
      if (!WholeNumber(v, 1, 100'000'000, o.lives))
        return fail("--lives: " + v + " is not 1..100000000");
    } else if (a == "--seed") {
      if (!WholeNumber(v, 0, std::numeric_limits<uint64_t>::max(), o.seed))
        return fail("--seed: " + v + " is not a whole number");
    } else if (a == "--jobs") {
      if (!WholeNumber(v, 1, 1, o.jobs)) return fail("--jobs: " + v + " (one job only for now)");
    } else if (a == "--strategy") {
      if (v == "all") {
        o.strategies = StrategyNames();
      } else {
        for (const std::string& s : Split(v))
          if (!IsStrategy(s)) return fail("--strategy: no strategy \"" + s + "\"");
        o.strategies = Split(v);
      }
    } else if (a == "--rules") {
      o.ruleSets = Split(v);
      if (o.ruleSets.empty()) return fail("--rules: empty");
      game::RuleSet set;
      const game::RuleBook book = RulesOf(o.assets);
      for (const std::string& r : o.ruleSets)
        if (!book.Find(r, set)) return fail("--rules: no rule set or rule \"" + r + "\"");
    } else if (a == "--report") {
      o.report = v;
    } else if (a == "--assets") {
      o.assets = v;
    } else {
      return fail("unknown option " + a);
    }
  }
  if (o.strategies.empty()) o.strategies = StrategyNames();
  return true;
}

// A bar on standard error, redrawn at most a few times a second.
class Progress {
 public:
  explicit Progress(uint64_t total) : total_(total), start_(Clock::now()), last_(start_) {}
  void Step(uint64_t done) {
    const auto now = Clock::now();
    if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const int width = 30;
    const int filled = static_cast<int>(width * done / std::max<uint64_t>(total_, 1));
    std::fprintf(stderr, "\r[%s%s] %llu/%llu lives, %.0f s", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total_), seconds);
    if (done >= total_) std::fprintf(stderr, "\n");
  }

 private:
  using Clock = std::chrono::steady_clock;
  uint64_t total_;
  Clock::time_point start_, last_;
};

}  // namespace

int Main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  platform::GetDebugLog().SetStderr(false);
  platform::GetDebugLog().SetCapture(false);

  std::vector<Summary> summaries;
  Progress progress(o.lives * o.strategies.size() * o.ruleSets.size());
  uint64_t done = 0;
  try {
    for (const std::string& rules : o.ruleSets) {
      PlayerOptions po;
      po.assetsDir = o.assets;
      po.seed = o.seed;
      po.ruleSet = rules == "classic" ? "" : rules;
      const Knowledge knowledge = Learn(po);
      for (const std::string& strategy : o.strategies) {
        std::vector<Life> lives;
        lives.reserve(o.lives);
        for (uint64_t i = 0; i < o.lives; ++i) {
          lives.push_back(PlayLife(po, knowledge, strategy, i));
          progress.Step(++done);
        }
        summaries.push_back(Summarize(rules, strategy, lives));
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "streetlife simulate: " << e.what() << "\n";
    return 1;
  }
  WriteTable(std::cout, summaries);
  if (!o.report.empty()) {
    std::ofstream f(o.report);
    WriteHtml(f, summaries,
              "Streetlife: " + std::to_string(o.lives) + " lives per strategy, seed " +
                  std::to_string(o.seed));
    if (!f) {
      std::cerr << "streetlife simulate: cannot write " << o.report << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace sim
