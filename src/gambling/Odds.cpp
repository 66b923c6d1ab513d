/*
 * Works out the chances of the slot machine, the wheel and an arrest by going through every
 * possible draw and putting each to the rules of Row, Wheel and Specifications. Chances stay as
 * ways out of a total and expected amounts as fractions, so rounding waits until PercentText and
 * AmountText write them out. Money is passed by value, so a forecast leaves the player's own
 * amount alone.
 */
#include "gambling/Odds.h"

#include <algorithm>

#include "gambling/GambleGame.h"
#include "gambling/Row.h"
#include "gambling/Wheel.h"
#include "shops/CatalogueShop.h"
#include "shops/Specifications.h"

namespace game::odds {

namespace {

// numerator / denominator rounded to a whole number, halves to even (denominator >= 1).
__int128 RoundedQuotient(__int128 numerator, __int128 denominator) {
  const bool negative = numerator < 0;
  const __int128 n = negative ? -numerator : numerator;
  __int128 q = n / denominator;
  const __int128 r = n % denominator;
  // Doubling the remainder finds the half without fractions: 5 / 2 is a tie with q even and stays
  // 2, while 7 / 2 has q 3 and goes up to 4.
  if (2 * r > denominator || (2 * r == denominator && q % 2 == 1)) ++q;
  return negative ? -q : q;
}

// Drops the sign, which Hundredths writes itself.
std::string Digits(__int128 value) {
  if (value == 0) return "0";
  std::string text;
  for (__int128 v = value < 0 ? -value : value; v > 0; v /= 10)
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
  return text;
}

// value / 100 written with two decimals and the language's decimal sign.
std::string Hundredths(__int128 hundredths, bool russian) {
  // The sign is kept apart because a whole part of 0 cannot carry it: -5 gives "-0.05", its single
  // cent digit padded with a zero.
  const bool negative = hundredths < 0;
  const __int128 h = negative ? -hundredths : hundredths;
  std::string cents = Digits(h % 100);
  if (cents.size() < 2) cents.insert(cents.begin(), '0');
  return (negative ? "-" : "") + Digits(h / 100) + (russian ? "," : ".") + cents;
}

}  // namespace

int64_t ReelOdds::WaysOf(const std::string& symbol) const {
  for (const auto& [s, w] : ways)
    if (s == symbol) return w;
  return 0;
}

ReelOdds ReelOddsFrom(float reelY, const ReelRule& rule) {
  ReelOdds odds;
  // slowDrawEnd is exclusive. Draws that land on the same symbol are added up, so the ways of all
  // symbols sum to odds.of.
  for (int32_t draw = rule.slowDrawMin; draw < rule.slowDrawEnd; ++draw) {
    const int32_t steps = rule.fastSteps + Row::RoundUpToThree(draw);
    float y = reelY;
    // Stepped one by one, not multiplied out, so that float rounding builds up as it does over
    // single steps.
    for (int32_t i = 0; i < steps; ++i) y = Row::StepFrom(y);
    const std::string symbol = Row::SymbolAt(y);
    auto it = std::find_if(odds.ways.begin(), odds.ways.end(),
                           [&](const auto& entry) { return entry.first == symbol; });
    if (it == odds.ways.end())
      odds.ways.emplace_back(symbol, 1);
    else
      ++it->second;
    ++odds.of;
  }
  return odds;
}

SlotOdds SlotOddsFor(const std::array<float, 3>& reelYs, int32_t spinPrice, int64_t money,
                     const ReelRule& rule) {
  SlotOdds odds;
  const ReelOdds reels[] = {ReelOddsFrom(reelYs[0], rule), ReelOddsFrom(reelYs[1], rule),
                            ReelOddsFrom(reelYs[2], rule)};
  // The reels count as independent, so their draws multiply: 40 draws each make 64000 lines, and a
  // symbol with 10, 5 and 4 ways takes 200 of them.
  const int64_t of = reels[0].of * reels[1].of * reels[2].of;
  odds.win.of = of;
  __int128 prizeWays = 0;
  for (const GambleGame::Prize& p : GambleGame::Prizes()) {
    const int64_t ways =
        reels[0].WaysOf(p.symbol) * reels[1].WaysOf(p.symbol) * reels[2].WaysOf(p.symbol);
    odds.lines.push_back({p.symbol, p.value, {ways, of}});
    // The ways can be added because each prize has its own symbol, so no line wins twice.
    odds.win.ways += ways;
    prizeWays += static_cast<__int128>(ways) * p.value;
  }
  // The price is scaled by the total to keep one exact fraction: prizeWays 90000, price 100 and
  // 1000 lines give -10000 / 1000, a loss of 10 a spin.
  odds.expectedReturn = {prizeWays - static_cast<__int128>(spinPrice) * of, of};
  // The same strict comparison as in OnMachineClick.
  odds.allowed = money > spinPrice;
  return odds;
}

WheelOdds WheelOddsFor(double wheelAngle, int32_t wheelPrice, int64_t money,
                       const WheelRule& rule) {
  WheelOdds odds;
  for (int32_t angle : Wheel::SectorAngles()) {
    // Each sector is tried on a copy with the price already taken, and compared with the money
    // before paying, so moneyChange is net of the price.
    int64_t paid = money;
    CatalogueShop::Add(paid, -static_cast<int64_t>(wheelPrice));
    const int64_t after = Wheel::MoneyAfter(angle, paid);
    odds.sectors.push_back({angle,
                            Wheel::SectorText(angle),
                            {0, 0},
                            static_cast<int64_t>(std::clamp<__int128>(
                                static_cast<__int128>(after) - money, INT64_MIN, INT64_MAX))});
  }
  // An empty or reversed range gives 0 and skips the loop; the expected change is then 0 / 1.
  const int64_t of = std::max(rule.stepDrawEnd - rule.stepDrawMin, 0);
  __int128 change = 0;
  for (int32_t draw = rule.stepDrawMin; draw < rule.stepDrawEnd; ++draw) {
    const int32_t angle = Wheel::RestingAngle(wheelAngle, draw);
    for (WheelSector& s : odds.sectors) {
      if (s.angle != angle) continue;
      ++s.chance.ways;
      // Added once per draw, so a sector hit by three draws weighs three times.
      change += s.moneyChange;
    }
  }
  for (WheelSector& s : odds.sectors) s.chance.of = of;
  odds.expectedChange = {change, std::max<int64_t>(of, 1)};
  odds.allowed = money > wheelPrice;
  return odds;
}

ArrestOdds ArrestOddsFor(Risk risk, int32_t odds, int32_t respect, int64_t money) {
  ArrestOdds result;
  const bool enoughRespect = respect >= Specifications::kArrestRespect;
  // A theft below the respect is refused outright; a shift goes on, unchecked.
  result.refused = risk != Risk::RiskyShift && !enoughRespect;
  result.fine.of = Specifications::kArrestRollEnd - Specifications::kArrestRollMin;
  // Below the respect no roll is counted, neither for a refused theft nor for an unchecked shift.
  if (enoughRespect) {
    for (int32_t roll = Specifications::kArrestRollMin; roll < Specifications::kArrestRollEnd;
         ++roll) {
      const bool fined = risk == Risk::MedicineTheft ? Specifications::FinesForMedicine(roll, odds)
                                                     : Specifications::Fines(roll, odds);
      if (fined) ++result.fine.ways;
    }
  }
  result.fineAmount = Specifications::FineOf(money);
  // A fine of 200 on 3 of 10 rolls gives 600 / 10, or 60.
  result.expectedFine = {static_cast<__int128>(result.fineAmount) * result.fine.ways,
                         result.fine.of};
  return result;
}

std::string PercentText(const Chance& chance, bool russian) {
  const int64_t of = chance.of > 0 ? chance.of : 1;
  // Scaled to hundredths of a percent: 1 way of 8 is 1250, written "12.50%" or "12,50 %".
  const __int128 hundredths = RoundedQuotient(static_cast<__int128>(chance.ways) * 10000, of);
  return Hundredths(hundredths, russian) + (russian ? " %" : "%");
}

std::string AmountText(const Amount& amount, bool russian) {
  // Guards the division below against a zero denominator.
  const int64_t d = amount.denominator > 0 ? amount.denominator : 1;
  return Hundredths(RoundedQuotient(amount.numerator * 100, d), russian);
}

}  // namespace game::odds
