// The bots: each plays one life on a Player, choosing taps the way a player with a plan would,
// and writes down what happened to it (its Life).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/Player.h"

namespace sim {

// The strategies, in the order the report lists them.
const std::vector<std::string>& StrategyNames();
bool IsStrategy(const std::string& name);

// What a consumable did, on average, when the simulator tried it on a fresh hero: the effects a
// player learns from the price list and a few purchases.
struct Consumable {
  std::string panel, button;    // where it is pressed
  std::string entry;            // the catalogue entry, for the report
  std::array<float, 3> gain{};  // health, satiety, mood
  int64_t cost = 0;             // roubles
  bool needsSneakers = false;
};
struct Knowledge {
  std::vector<Consumable> consumables;
};
// Tries each meal and medicine on a scratch game with the same assets.
Knowledge Learn(const PlayerOptions& options);

// The highest age a life is played to: eternal life would otherwise never end.
constexpr int32_t kAgeCap = 100;
// A life that taps this often without its end is given up (a bot that found a loop).
constexpr int64_t kPressCap = 3'000'000;

struct Flow {
  int64_t money = 0, dollars = 0, bottles = 0;
};

struct Life {
  std::string strategy;
  uint64_t index = 0;
  int32_t endAge = 0;
  std::string cause;  // health, satiety, mood, money, age, cap (alive at kAgeCap), stalled
  int64_t quarterDays = 0;
  int64_t presses = 0;
  std::vector<double> worthByAge;             // net worth at each birthday from 18 (index age - 18)
  std::map<std::string, int64_t> milestones;  // first quarter-day of each milestone
  std::map<std::string, int64_t> moneyAtMilestone;  // the roubles held then
  std::set<std::string> bought;                     // catalogue entries bought at least once
  std::map<std::string, Flow> income, spending;     // by source
};

// The net worth a player could hold at once: roubles, dollars at the dearest rate the exchange
// draws, bottles at the dearest bottle price.
double NetWorth(const game::GameController& hero);

// The seed of life `index` of `strategy` in a run seeded `seed`: every life can be played again
// alone.
uint64_t LifeSeed(uint64_t seed, const std::string& strategy, uint64_t index);

// Plays one life to its end, or to `ageCap`.
Life PlayLife(const PlayerOptions& options, const Knowledge& knowledge, const std::string& strategy,
              uint64_t index, int32_t ageCap = kAgeCap);

// Lives 0..lives-1 of each strategy, on `jobs` threads, each life a game of its own; the result
// (by strategy, then index) is the same for any number of jobs. `done` is called after each life
// with the count so far, from one thread at a time. Once `stop` says so no life is begun any
// more, and each strategy's list ends with the lives 0..k-1 that every strategy played.
std::vector<std::vector<Life>> PlayLives(const PlayerOptions& options, const Knowledge& knowledge,
                                         const std::vector<std::string>& strategies, uint64_t lives,
                                         uint64_t jobs,
                                         const std::function<void(uint64_t)>& done = {},
                                         int32_t ageCap = kAgeCap,
                                         const std::function<bool()>& stop = {});

}  // namespace sim
