#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "gambling/GamesConsole.h"
#include "gambling/Odds.h"
#include "platform/Json.h"
#include "platform/NumberText.h"
#include "support/GameConsole.h"

namespace {

using game::odds::Amount;
using game::odds::Chance;

// ---- Exact figures
// --------------------------------------------------------------------------------

TEST(Odds, AReelMovesTenPlusAThirdOfItsDrawAlongTheStrip) {
  // From each resting symbol a spin moves (10 + R/3) mod 7 symbols on, R from 60 (1 of 40 draws)
  // and 63..99 (3 each): two symbols on has 4 ways of 40, every other symbol 6.
  const char* const sequence[] = {"Lemon", "Cherry", "Seven", "Bar", "Melon", "Crown", "Diamond"};
  const float restingY[] = {1.0f, 0.25f, -0.5f, -1.25f, -2.0f, -2.75f, -3.5f};
  for (int from = 0; from < 7; ++from) {
    SCOPED_TRACE(sequence[from]);
    const game::odds::ReelOdds reel = game::odds::ReelOddsFrom(restingY[from]);
    EXPECT_EQ(reel.of, 40);
    for (int to = 0; to < 7; ++to)
      EXPECT_EQ(reel.WaysOf(sequence[to]), (to - from + 7) % 7 == 2 ? 4 : 6) << sequence[to];
    EXPECT_EQ(reel.WaysOf(""), 0);
  }
  // The top Diamond's first step is the bottom one's second, and a reel off the stops never rests
  // on a symbol.
  EXPECT_EQ(game::odds::ReelOddsFrom(1.75f).WaysOf("Cherry"), 4);
  EXPECT_EQ(game::odds::ReelOddsFrom(0.5f).WaysOf(""), 40);
}

TEST(Odds, TheSlotMachineOverATableOfStates) {
  struct Case {
    std::array<float, 3> reels;
    int32_t price;
    int64_t money;
    int64_t diamondWays, lemonWays, winWays;
    const char* expected;  // per pull, two decimals
    bool allowed;
  } cases[] = {
      // The scene's reels (Lemon, Cherry, Seven): each line 6·6·6, 4·6·6 or 6·4·6 ways.
      {{1.0f, 0.25f, -0.5f}, 25, 1000, 216, 216, 4 * 216 + 3 * 144, "-6.10", true},
      // All three on one symbol: the two-on symbol has 4·4·4 ways. (1 166 400 + 64 000) / 64 000
      // less 25 is -5.775, rounded to even.
      {{1.0f, 1.0f, 1.0f}, 25, 1000, 216, 216, 6 * 216 + 64, "-5.78", true},
      {{1.0f, 1.0f, 1.0f}, 100, 100, 216, 216, 6 * 216 + 64, "-80.78", false},
      // A reel off the stops: no line can win.
      {{0.5f, 1.0f, 1.0f}, 25, 1000, 0, 0, 0, "-25.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reels[0]) + " " + std::to_string(c.price));
    const game::odds::SlotOdds slot = game::odds::SlotOddsFor(c.reels, c.price, c.money);
    ASSERT_EQ(slot.lines.size(), 7u);
    EXPECT_EQ(slot.lines.front().symbol, "Diamond");
    EXPECT_EQ(slot.lines.front().chance.ways, c.diamondWays);
    EXPECT_EQ(slot.lines.back().symbol, "Lemon");
    EXPECT_EQ(slot.lines.back().chance.ways, c.lemonWays);
    EXPECT_EQ(slot.win.ways, c.winWays);
    EXPECT_EQ(slot.win.of, 64000);
    EXPECT_EQ(game::odds::AmountText(slot.expectedReturn, false), c.expected);
    EXPECT_EQ(slot.allowed, c.allowed);
  }
}

TEST(Odds, APriceOrARangeMovesTheFigures) {
  const std::array<float, 3> reels{1.0f, 0.25f, -0.5f};
  const auto at25 = game::odds::SlotOddsFor(reels, 25, 1000);
  const auto at50 = game::odds::SlotOddsFor(reels, 50, 1000);
  EXPECT_EQ(at25.expectedReturn.numerator - at50.expectedReturn.numerator, 25 * 64000);
  // Only R = 60: every reel moves exactly two symbols on (Lemon to Seven, Cherry to Bar, ...).
  const game::odds::ReelRule onlySixty{game::Row::kFastSteps, 60, 61};
  EXPECT_EQ(game::odds::ReelOddsFrom(1.0f, onlySixty).WaysOf("Seven"), 1);
  EXPECT_EQ(game::odds::ReelOddsFrom(1.0f, onlySixty).of, 1);
  EXPECT_EQ(game::odds::SlotOddsFor({1.0f, 1.0f, 1.0f}, 25, 1000, onlySixty).win.ways, 1);
  // A wheel that can only turn 20 steps always goes ten sectors on: from 0° to 90°.
  const auto wheel = game::odds::WheelOddsFor(0, 1000, 100000, {20, 21});
  EXPECT_EQ(wheel.sectors[2].chance.ways, 1);
  EXPECT_EQ(wheel.sectors[2].chance.of, 1);
  EXPECT_EQ(game::odds::AmountText(wheel.expectedChange, false), "1000.00");
}

TEST(Odds, TheWheelOverATableOfStates) {
  // From a sector the wheel goes 10..25 sectors on, 10 and 25 with 1 way of 30, the rest with 2:
  // two on and one on take 3 ways, every other sector 4.
  struct Case {
    double angle;
    int32_t price;
    int64_t money;
    int32_t threeWays[2];  // the sectors one and two on
    const char* expected;
    int64_t zeroSectorChange;  // at "-50 000 RUB"
    bool allowed;
  } cases[] = {
      {0, 1000, 100000, {45, 90}, "4676.67", -51000, true},
      // With 30 000 the losses take all that is left after the price.
      {0, 1000, 30000, {45, 90}, "7476.67", -30000, true},
      {45, 1000, 30000, {90, 135}, "4146.67", -30000, true},
      {315, 50000, 50000, {0, 45}, "-34923.33", -50000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + " " + std::to_string(c.money));
    const game::odds::WheelOdds w = game::odds::WheelOddsFor(c.angle, c.price, c.money);
    ASSERT_EQ(w.sectors.size(), 8u);
    int64_t total = 0;
    for (const game::odds::WheelSector& s : w.sectors) {
      total += s.chance.ways;
      const bool three = s.angle == c.threeWays[0] || s.angle == c.threeWays[1];
      EXPECT_EQ(s.chance.ways, three ? 3 : 4) << s.text;
      EXPECT_EQ(s.chance.of, 30);
    }
    EXPECT_EQ(total, 30);
    EXPECT_EQ(w.sectors[0].text, "-50 000 RUB");
    EXPECT_EQ(w.sectors[0].moneyChange, c.zeroSectorChange);
    EXPECT_EQ(game::odds::AmountText(w.expectedChange, false), c.expected);
    EXPECT_EQ(w.allowed, c.allowed);
  }
}

TEST(Odds, TheArrestCheckOverATableOfStates) {
  using game::odds::Risk;
  struct Case {
    Risk risk;
    int32_t odds, respect;
    int64_t money;
    bool refused;
    int64_t ways, fine;
    const char* expected;
  } cases[] = {
      {Risk::FoodTheft, 45, 100, 100000, false, 45, 25000, "11363.64"},
      {Risk::FoodTheft, 45, 99, 100000, true, 0, 25000, "0.00"},
      {Risk::FoodTheft, 0, 500, 100000, false, 0, 25000, "0.00"},
      {Risk::FoodTheft, 150, 500, 100000, false, 99, 25000, "25000.00"},
      {Risk::FoodTheft, 30, 500, -101, false, 30, -25, "-7.58"},
      // The medicine check fines at or above its odds.
      {Risk::MedicineTheft, 25, 100, 100000, false, 75, 25000, "18939.39"},
      {Risk::MedicineTheft, 1, 100, 7, false, 99, 1, "1.00"},
      {Risk::MedicineTheft, 100, 100, 7, false, 0, 1, "0.00"},
      {Risk::MedicineTheft, 25, 10, 100000, true, 0, 25000, "0.00"},
      // A risky shift below 100 respect goes on unchecked.
      {Risk::RiskyShift, 40, 99, 100000, false, 0, 25000, "0.00"},
      {Risk::RiskyShift, 40, 100, 100000, false, 40, 25000, "10101.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.odds) + " " + std::to_string(c.respect));
    const game::odds::ArrestOdds a = game::odds::ArrestOddsFor(c.risk, c.odds, c.respect, c.money);
    EXPECT_EQ(a.refused, c.refused);
    EXPECT_EQ(a.fine.ways, c.ways);
    EXPECT_EQ(a.fine.of, 99);
    EXPECT_EQ(a.fineAmount, c.fine);
    EXPECT_EQ(game::odds::AmountText(a.expectedFine, false), c.expected);
  }
}

TEST(Odds, TextsRoundHalvesToEvenInEitherLanguage) {
  struct Case {
    Chance chance;
    const char* english;
    const char* russian;
  } chances[] = {{{1, 3}, "33.33%", "33,33 %"},     {{1, 8}, "12.50%", "12,50 %"},
                 {{5, 100000}, "0.00%", "0,00 %"},  {{15, 100000}, "0.02%", "0,02 %"},
                 {{99, 99}, "100.00%", "100,00 %"}, {{0, 30}, "0.00%", "0,00 %"}};
  for (const auto& c : chances) {
    EXPECT_EQ(game::odds::PercentText(c.chance, false), c.english);
    EXPECT_EQ(game::odds::PercentText(c.chance, true), c.russian);
  }
  struct AmountCase {
    Amount amount;
    const char* english;
    const char* russian;
  } amounts[] = {{{-61, 10}, "-6.10", "-6,10"},
                 {{-1, 3}, "-0.33", "-0,33"},
                 {{5, 1000}, "0.00", "0,00"},
                 {{15, 1000}, "0.02", "0,02"},
                 {{static_cast<__int128>(INT64_MAX) * 99, 99},
                  "9223372036854775807.00",
                  "9223372036854775807,00"}};
  for (const auto& a : amounts) {
    EXPECT_EQ(game::odds::AmountText(a.amount, false), a.english);
    EXPECT_EQ(game::odds::AmountText(a.amount, true), a.russian);
  }
}

// ---- Against play -------------------------------------------------------------------------------

// Observed counts against stated chances: each within five standard deviations of what the
// stated odds expect, a bound chance does not break and a wrong figure (a symbol off by one way of
// 40 in 1 500 pulls is 5.4 deviations) does.
class Tally {
 public:
  void Expect(const std::string& what, double p) {
    expected_[what] += p;
    variance_[what] += p * (1 - p);
  }
  void Saw(const std::string& what) { ++seen_[what]; }
  void Check() const {
    for (const auto& [what, mean] : expected_) {
      const auto it = seen_.find(what);
      const double seen = it == seen_.end() ? 0 : it->second;
      const double sd = std::sqrt(variance_.at(what));
      EXPECT_LE(std::fabs(seen - mean), 5 * sd + 1e-9)
          << what << ": saw " << seen << ", the odds say " << mean << " ± " << sd;
    }
    for (const auto& [what, seen] : seen_)
      EXPECT_TRUE(expected_.count(what)) << what << " happened " << seen << " times, stated never";
  }

 private:
  std::map<std::string, double> expected_, variance_, seen_;
};

// A console at 2 frames a second: every pause of the games is one frame, so a pull or a spin
// takes about a hundred frames.
std::unique_ptr<console::Console> FastGames() {
  auto c = support::RealConsole("en", 2);
  support::NewLife(*c);
  support::Ok(*c, "call GameController.startNewGame");
  support::Ok(*c, "set GameController.RespectValue 301");
  support::Ok(*c, "press #btnGambleGames");
  return c;
}

TEST(Odds, SeededPullsLandAsTheOddsSay) {
  struct State {
    std::array<float, 3> reels;
    int32_t price;
  } states[] = {{{1.0f, 0.25f, -0.5f}, 25}, {{-3.5f, -3.5f, 1.75f}, 300}, {{0.5f, -2.0f, 1.0f}, 1}};
  constexpr int kPulls = 1500;
  for (const State& s : states) {
    SCOPED_TRACE(std::to_string(s.reels[0]) + " " + std::to_string(s.price));
    auto c = FastGames();
    support::Ok(*c, "set GambleGame.spinPrice " + std::to_string(s.price));
    Tally symbols, lines;
    double expectedMoney = 0, moneyVariance = 0, moneySeen = 0;
    for (int pull = 0; pull < kPulls; ++pull) {
      support::Ok(*c, "set GameController.MoneyValue 1000000");
      for (int r = 0; r < 3; ++r)
        support::Ok(*c, "set #reel" + std::to_string(r) + ".y " + platform::ToText(s.reels[r]));
      const game::odds::SlotOdds stated = game::odds::SlotOddsFor(s.reels, s.price, 1000000);
      for (int r = 0; r < 3; ++r)
        for (const auto& [symbol, ways] : game::odds::ReelOddsFrom(s.reels[r]).ways)
          symbols.Expect(std::to_string(r) + " " + symbol, ways / 40.0);
      double mean = stated.expectedReturn.value(), square = 0;
      for (const game::odds::SlotLine& l : stated.lines) {
        lines.Expect(l.symbol, l.chance.value());
        square += l.chance.value() * (double(l.prize) - s.price) * (double(l.prize) - s.price);
      }
      square += (1 - stated.win.value()) * double(s.price) * s.price;
      expectedMoney += mean;
      moneyVariance += square - mean * mean;

      support::Ok(*c, "press #slotMachineBody");
      support::Ok(*c, "frames 140");
      ASSERT_EQ(support::Get(*c, "Row2.rowStopped"), true);
      std::string shown[3];
      for (int r = 0; r < 3; ++r) {
        shown[r] = support::Text(*c, "Row" + std::to_string(r) + ".stoppedSlot");
        symbols.Saw(std::to_string(r) + " " + shown[r]);
      }
      if (shown[0] == shown[1] && shown[1] == shown[2] && !shown[0].empty()) lines.Saw(shown[0]);
      moneySeen +=
          static_cast<double>(support::Get(*c, "GameController.MoneyValue").get<int64_t>()) -
          1000000;
    }
    symbols.Check();
    lines.Check();
    EXPECT_LE(std::fabs(moneySeen - expectedMoney), 5 * std::sqrt(moneyVariance))
        << "money: saw " << moneySeen << ", the odds say " << expectedMoney;
  }
}

TEST(Odds, SeededSpinsLandAsTheOddsSay) {
  struct State {
    int32_t price;
    int64_t money;
  } states[] = {{1000, 100000}, {1000, 30000}, {40000, 45000}};
  constexpr int kSpins = 1200;
  for (const State& s : states) {
    SCOPED_TRACE(std::to_string(s.price) + " " + std::to_string(s.money));
    auto c = FastGames();
    Tally sectors;
    double expectedMoney = 0, moneyVariance = 0, moneySeen = 0;
    for (int spin = 0; spin < kSpins; ++spin) {
      // The wheel keeps its angle from spin to spin; the price and the money are the state's.
      support::Ok(*c, "set Wheel.wheelPrice " + std::to_string(s.price));
      support::Ok(*c, "set GameController.MoneyValue " + std::to_string(s.money));
      const double angle = support::Get(*c, "#wheelDisc.angle").get<double>();
      const game::odds::WheelOdds stated = game::odds::WheelOddsFor(angle, s.price, s.money);
      double mean = stated.expectedChange.value(), square = 0;
      for (const game::odds::WheelSector& w : stated.sectors) {
        sectors.Expect(w.text, w.chance.value());
        square += w.chance.value() * double(w.moneyChange) * double(w.moneyChange);
      }
      expectedMoney += mean;
      moneyVariance += square - mean * mean;

      support::Ok(*c, "press #btnWheelSpin");
      support::Ok(*c, "frames 60");
      ASSERT_EQ(support::Get(*c, "Wheel.spinAllowed"), true);
      sectors.Saw(support::Text(*c, "#wheelWinText.text"));
      moneySeen += static_cast<double>(
          support::Get(*c, "GameController.MoneyValue").get<int64_t>() - s.money);
    }
    sectors.Check();
    EXPECT_LE(std::fabs(moneySeen - expectedMoney), 5 * std::sqrt(moneyVariance) + 1e-9)
        << "money: saw " << moneySeen << ", the odds say " << expectedMoney;
  }
}

// ---- The panel ----------------------------------------------------------------------------------

TEST(OddsView, ThePanelStatesTheFiguresOfTheStateAndFollowsIt) {
  games::GamesConsole g("en");
  games::OpenGambling(g);
  g.Set("GameController.MoneyValue", 100000);
  g.Ok("press #btnOddsGamble");
  g.Frames(1);
  EXPECT_TRUE(g.Flag("#panelOdds.shownInHierarchy"));
  EXPECT_EQ(g.Text("#oddsSlot0.text"), "Diamond ×3: 0.34%, prize 200");
  EXPECT_EQ(g.Text("#oddsSlotReturn.text"), "A pull at 25 ₽ brings -6.10 ₽ on average");
  EXPECT_EQ(g.Text("#oddsWheel0.text"), "-50 000 RUB: 13.33%");
  EXPECT_EQ(g.Text("#oddsWheelReturn.text"),
            "A spin at 1000 ₽ with 100000 ₽ changes the money by 4676.67 ₽ on average");
  EXPECT_EQ(g.Text("#oddsFoodTheft.text"),
            "Theft (A loaf of bread): a fine with a chance of 45.45%, fine 25000 ₽, 11363.64 ₽ "
            "on average");
  EXPECT_EQ(
      g.Text("#oddsShift0.text"),
      "Pick pockets: a fine with a chance of 40.40%, fine 25000 ₽, 10101.01 ₽ on average");
  // The scene's spin price, the money and the respect move the figures.
  g.Set("GambleGame.spinPrice", 50);
  g.Set("GameController.MoneyValue", 30000);
  g.Set("GameController.RespectValue", 99);
  g.Frames(1);
  EXPECT_EQ(g.Text("#oddsSlotReturn.text"), "A pull at 50 ₽ brings -31.10 ₽ on average");
  EXPECT_EQ(g.Text("#oddsWheel0.text"), "-50 000 RUB: 13.33%");
  EXPECT_EQ(g.Text("#oddsWheelReturn.text"),
            "A spin at 1000 ₽ with 30000 ₽ changes the money by 7476.67 ₽ on average");
  EXPECT_EQ(g.Text("#oddsFoodTheft.text"), "Theft (A loaf of bread): needs 100 respect");
  EXPECT_EQ(g.Text("#oddsShift0.text"), "Pick pockets: no check below 100 respect");
  g.Set("GameController.MoneyValue", 40);
  g.Frames(1);
  EXPECT_EQ(g.Text("#oddsSlotReturn.text"), "You need more than 50 ₽");
  g.Ok("press #panelOddsClose");
  EXPECT_FALSE(g.Flag("#panelOdds.shown"));
}

TEST(OddsView, BesideTheOddsStandsWhatEachGameHasBroughtThisLife) {
  // The figures are the journal's running totals, the ones the summary and the records count:
  // prizes less prices, and the games paid for.
  struct Step {
    bool wheel;
    int r0, r1, r2;  // the reels' draws, or the wheel's steps in r0
    const char* slot;
    const char* spins;
  } steps[] = {
      {false, 75, 72, 69, "This life so far: 1 pull, +1 975 ₽",
       "This life so far: 0 spins, +0 ₽"},
      {false, 60, 63, 63, "This life so far: 2 pulls, +1 950 ₽",
       "This life so far: 0 spins, +0 ₽"},
      // 0° to 90°: + 2 000 for the 1 000 paid.
      {true, 20, 0, 0, "This life so far: 2 pulls, +1 950 ₽",
       "This life so far: 1 spin, +1 000 ₽"},
      // 90° to 180°: - 20 000 for the 2 000 paid.
      {true, 20, 0, 0, "This life so far: 2 pulls, +1 950 ₽",
       "This life so far: 2 spins, -21 000 ₽"},
  };
  games::GamesConsole g("en");
  games::OpenGambling(g);
  g.Ok("press #btnOddsGamble");
  g.Frames(1);
  EXPECT_EQ(g.Text("#oddsSlotNet.text"), "This life so far: 0 pulls, +0 ₽");
  EXPECT_EQ(g.Text("#oddsWheelNet.text"), "This life so far: 0 spins, +0 ₽");
  int64_t money = g.Int("GameController.MoneyValue");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.slot);
    if (s.wheel) {
      g.Ok("rng engine " + std::to_string(s.r0));
      g.Ok("press #btnWheelSpin");
    } else {
      games::Pull(g, s.r0, s.r1, s.r2);
    }
    g.Frames(400);
    EXPECT_EQ(g.Text("#oddsSlotNet.text"), s.slot);
    EXPECT_EQ(g.Text("#oddsWheelNet.text"), s.spins);
  }
  // The totals shown are the money the games moved, all of it.
  const auto net = [&](const char* source) {
    const platform::Json flow = g.Get(std::string("Journal.totals.") + source);
    return flow["roublesIn"].get<int64_t>() - flow["roublesOut"].get<int64_t>();
  };
  EXPECT_EQ(net("slot"), 1950);
  EXPECT_EQ(net("wheel"), -21000);
  EXPECT_EQ(g.Int("GameController.MoneyValue") - money, 1950 - 21000);
}

TEST(OddsView, RussianFiguresTakeADecimalComma) {
  games::GamesConsole g("ru");
  games::OpenGambling(g);
  g.Set("GameController.MoneyValue", 100000);
  g.Ok("press #btnOddsGamble");
  g.Frames(1);
  EXPECT_EQ(g.Text("#oddsSlot0.text"), "Алмаз ×3: 0,34 %, приз 200");
  EXPECT_EQ(g.Text("#oddsSlotReturn.text"), "Попытка за 25 ₽ в среднем приносит -6,10 ₽");
  // This life's results count the games with the number's plural.
  EXPECT_EQ(g.Text("#oddsSlotNet.text"), "В этой жизни: 0 попыток, итог +0 ₽");
  for (const char* count : {"1 попытка", "2 попытки"}) {
    games::Pull(g, 60, 60, 60);
    g.Frames(400);
    EXPECT_EQ(g.Text("#oddsSlotNet.text"), std::string("В этой жизни: ") + count + ", итог " +
                                               (count[0] == '1' ? "-25" : "-50") + " ₽");
  }
  g.Ok("rng engine 20");
  g.Ok("press #btnWheelSpin");
  g.Frames(400);
  EXPECT_EQ(g.Text("#oddsWheelNet.text"), "В этой жизни: 1 вращение, итог +1 000 ₽");
}

}  // namespace
