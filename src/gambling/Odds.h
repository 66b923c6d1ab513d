// The odds of the games and of the arrest check, worked out exactly from the rules the game plays
// by: the reels' and the wheel's draw ranges and steps, the prize and sector tables, the arrest
// roll. Nothing here is written by hand, so a change of a price or a range moves the odds with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gambling/Row.h"
#include "gambling/Wheel.h"

namespace game::odds {

// An exact chance: `ways` of `of` equally likely draws.
struct Chance {
  int64_t ways = 0;
  int64_t of = 1;
  double value() const { return of > 0 ? static_cast<double>(ways) / static_cast<double>(of) : 0; }
};

// An exact amount of roubles: numerator / denominator (a denominator of at least 1).
struct Amount {
  __int128 numerator = 0;
  int64_t denominator = 1;
  double value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
};

// ---- Slot machine ---------------------------------------------------------------------------

// Where each symbol of a reel comes to rest after one spin from `reelY`: ways out of the reel's
// draws; a stop off the symbols counts under "".
struct ReelOdds {
  std::vector<std::pair<std::string, int64_t>> ways;  // symbol, ways; in the order first reached
  int64_t of = 0;
  int64_t WaysOf(const std::string& symbol) const;
};
// The draws of a spin; the machine's own unless a test asks what another range would give.
struct ReelRule {
  int32_t fastSteps = Row::kFastSteps;
  int32_t slowDrawMin = Row::kSlowDrawMin;
  int32_t slowDrawEnd = Row::kSlowDrawEnd;
};
ReelOdds ReelOddsFrom(float reelY, const ReelRule& rule = {});

struct SlotLine {
  std::string symbol;
  int32_t prize = 0;
  Chance chance;  // of three of this symbol
};
struct SlotOdds {
  std::vector<SlotLine> lines;  // in the order the machine tests them
  Chance win;                   // of any prize
  Amount expectedReturn;        // the prize expected from one pull, less the spin price
  bool allowed = false;         // the money is above the spin price
};
SlotOdds SlotOddsFor(const std::array<float, 3>& reelYs, int32_t spinPrice, int64_t money,
                     const ReelRule& rule = {});

// ---- Wheel of fortune -----------------------------------------------------------------------

struct WheelSector {
  int32_t angle = 0;
  std::string text;
  Chance chance;
  int64_t moneyChange = 0;  // to the money, the price included, when the wheel stops here
};
struct WheelOdds {
  std::vector<WheelSector> sectors;  // in the order of the wheel
  Amount expectedChange;             // of the money over one spin, the price included
  bool allowed = false;              // the money is above the price
};
struct WheelRule {
  int32_t stepDrawMin = Wheel::kStepDrawMin;
  int32_t stepDrawEnd = Wheel::kStepDrawEnd;
};
WheelOdds WheelOddsFor(double wheelAngle, int32_t wheelPrice, int64_t money,
                       const WheelRule& rule = {});

// ---- Arrest check ---------------------------------------------------------------------------

enum class Risk { FoodTheft, MedicineTheft, RiskyShift };
struct ArrestOdds {
  bool refused = false;  // the action is refused at this respect (a theft below 100)
  Chance fine;           // of a fine when the action is taken
  int64_t fineAmount = 0;
  Amount expectedFine;
};
// `odds` is the entry's arrest value as the check will read it (the amulet's for a theft).
ArrestOdds ArrestOddsFor(Risk risk, int32_t odds, int32_t respect, int64_t money);

// ---- Texts ------------------------------------------------------------------------------------

// A chance in per cent with two decimals ("0.29%", "0,29 %" in Russian), rounded halves to even.
std::string PercentText(const Chance& chance, bool russian);
// An amount with two decimals and its sign ("-22.31", "-22,31"), rounded halves to even.
std::string AmountText(const Amount& amount, bool russian);

}  // namespace game::odds
