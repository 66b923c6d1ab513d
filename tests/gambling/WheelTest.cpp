#include <gtest/gtest.h>

#include <string>

#include "gambling/GamesConsole.h"

namespace {

using games::GamesConsole;
using games::OpenGambling;

// A whole spin: the longest takes 340 frames.
constexpr int kSpinFrames = 360;

void Spin(GamesConsole& g, int steps) {
  g.Ok("rng engine " + std::to_string(steps));
  g.Ok("press #btnWheelSpin");
}

TEST(Wheel, ASpinNeedsMoreMoneyThanThePriceAndDoublesIt) {
  struct Case {
    int64_t money;
    bool spun;
    int64_t moneyAfter;
    const char* label;
  } cases[] = {
      {999, false, 999, "(-1000 RUB)"},
      {1000, false, 1000, "(-1000 RUB)"},
      {1001, true, 1, "(-2000 RUB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    GamesConsole g;
    OpenGambling(g);
    ASSERT_EQ(g.Int("Wheel.wheelPrice"), 1000);
    EXPECT_EQ(g.Text("#wheelPriceText.text"), "(-1000 RUB)");
    g.Set("GameController.MoneyValue", c.money);
    g.ClearStatus();
    Spin(g, 20);
    EXPECT_EQ(g.Int("GameController.MoneyValue"), c.moneyAfter);
    EXPECT_EQ(g.Text("#wheelPriceText.text"), c.label);
    EXPECT_EQ(g.Flag("Wheel.spinAllowed"), !c.spun);
    EXPECT_EQ(g.Status(), c.spun ? "" : g.Message("HaventEnoughMoney"));
  }
}

TEST(Wheel, TheWheelSettlesOnTheSectorItsStepsReachAndAppliesIt) {
  // From 0°, R steps of 22.5° and an alignment step when R is odd: ⌈R / 2⌉ sectors on. The money
  // is the amount before the spin's price of 1 000 is paid.
  struct Case {
    int steps;
    int64_t money;
    int angle;
    const char* text;
    int64_t moneyAfter;
    int32_t priceAfter;
  } cases[] = {
      {32, 31000, 0, "-50 000 RUB", 0, 2000},          // below the loss: down to 0
      {31, 51000, 0, "-50 000 RUB", 0, 2000},          // exactly the loss: subtracted
      {48, 151000, 0, "-50 000 RUB", 100000, 2000},    //
      {49, 1001, 45, "+ 100 RUB", 101, 2000},          // 25 sectors
      {20, 2000, 90, "+ 2 000 RUB", 3000, 2000},       // 10 sectors
      {21, 1001, 135, "+ 100 000 RUB", 100001, 2000},  // 21 steps and one more
      {24, 31000, 180, "- 20 000 RUB", 10000, 2000},   //
      {23, 11000, 180, "- 20 000 RUB", 0, 2000},       //
      {26, 5000, 225, "- 50%", 4000, 1000},            // half the doubled price
      {27, 1001, 270, "+ 10 000 RUB", 10001, 2000},    //
      {30, 1001, 315, "+ 1 000 RUB", 1001, 2000},      //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("R = " + std::to_string(c.steps));
    GamesConsole g;
    OpenGambling(g);
    g.Set("GameController.MoneyValue", c.money);
    Spin(g, c.steps);
    g.Frames(kSpinFrames);
    EXPECT_TRUE(g.Flag("Wheel.spinAllowed"));
    EXPECT_EQ(g.Int("Wheel.finalAngle"), c.angle);
    EXPECT_EQ(g.Real("#wheelDisc.angle"), c.angle);
    EXPECT_EQ(g.Text("#wheelWinText.text"), c.text);
    EXPECT_EQ(g.Int("GameController.MoneyValue"), c.moneyAfter);
    EXPECT_EQ(g.Int("Wheel.wheelPrice"), c.priceAfter);
    // The label names the price of the next spin, after a halving too.
    EXPECT_EQ(g.Text("#wheelPriceText.text"), "(-" + std::to_string(c.priceAfter) + " RUB)");
  }
}

TEST(Wheel, EachSpinStartsWhereTheLastEndedAndCostsTheDoubledPrice) {
  GamesConsole g;
  OpenGambling(g);
  g.Set("GameController.MoneyValue", 100000);
  Spin(g, 20);  // 1 000 paid, 0° → 90°: + 2 000
  g.Frames(kSpinFrames);
  EXPECT_EQ(g.Int("GameController.MoneyValue"), 101000);
  Spin(g, 20);  // 2 000 paid, 90° → 180°: - 20 000
  g.Frames(kSpinFrames);
  EXPECT_EQ(g.Int("Wheel.finalAngle"), 180);
  EXPECT_EQ(g.Int("GameController.MoneyValue"), 79000);
  Spin(g, 25);  // 4 000 paid, 180° → 45°: + 100; the winnings text of the last spin stays meanwhile
  EXPECT_EQ(g.Text("#wheelWinText.text"), "- 20 000 RUB");
  g.Frames(kSpinFrames);
  EXPECT_EQ(g.Int("Wheel.finalAngle"), 45);
  EXPECT_EQ(g.Int("GameController.MoneyValue"), 75100);
  EXPECT_EQ(g.Text("#wheelPriceText.text"), "(-8000 RUB)");
}

TEST(Wheel, ASpinSlowsDownByTheRoundedHalfAndEightyFivePercent) {
  // Frames at 40 a second: 4 per step, 8 past round(R × 0.5), 16 past round(R × 0.85), halves to
  // even: R = 21 slows after step 10 (10.5) and R = 49 after step 24 (24.5); R = 30 slows last
  // after step 26 (25.5).
  struct Case {
    int steps;
    int frames;
  } cases[] = {{20, 132}, {21, 140}, {30, 200}, {49, 340}};
  for (const Case& c : cases) {
    SCOPED_TRACE("R = " + std::to_string(c.steps));
    GamesConsole g;
    OpenGambling(g);
    Spin(g, c.steps);
    g.Frames(c.frames - 1);
    EXPECT_FALSE(g.Flag("Wheel.spinAllowed"));
    g.Frames(1);
    EXPECT_TRUE(g.Flag("Wheel.spinAllowed"));
    EXPECT_EQ(g.Int("Wheel.randomValue"), c.steps);
    EXPECT_FLOAT_EQ(static_cast<float>(g.Real("Wheel.timeInterval")), 0.4f);
  }
}

TEST(Wheel, APressDuringASpinIsRefusedWhateverTheMoney) {
  GamesConsole g;
  OpenGambling(g);
  Spin(g, 49);
  for (int frames : {1, 100, 238}) {
    g.Frames(frames);
    g.ClearStatus();
    g.Ok("press #btnWheelSpin");
    EXPECT_EQ(g.Status(), g.Message("HaventEnoughMoney"));
    EXPECT_EQ(g.Int("GameController.MoneyValue"), 999000);
    EXPECT_EQ(g.Int("Wheel.wheelPrice"), 2000);
  }
}

TEST(Wheel, ThePriceHoldsAtTheLargest32BitValue) {
  GamesConsole g;
  OpenGambling(g);
  g.Set("Wheel.wheelPrice", 2000000000);
  g.Set("GameController.MoneyValue", 10000000000);
  Spin(g, 20);
  EXPECT_EQ(g.Int("Wheel.wheelPrice"), 2147483647);
  EXPECT_EQ(g.Text("#wheelPriceText.text"), "(-2147483647 RUB)");
  g.Frames(kSpinFrames);
  Spin(g, 20);
  EXPECT_EQ(g.Int("GameController.MoneyValue"), 10000000000 - 2000000000 + 2000 - 2147483647);
  EXPECT_EQ(g.Int("Wheel.wheelPrice"), 2147483647);
}

TEST(Wheel, ALossSectorNeverLiftsADebt) {
  // Money may fall below zero while the wheel turns (a monthly charge, say); the loss then takes
  // nothing, where "set to zero" would pay the debt off.
  GamesConsole g;
  OpenGambling(g);
  Spin(g, 32);
  g.Frames(10);
  g.Set("GameController.MoneyValue", -500);
  g.Frames(kSpinFrames);
  EXPECT_EQ(g.Text("#wheelWinText.text"), "-50 000 RUB");
  EXPECT_EQ(g.Int("GameController.MoneyValue"), -500);
}

TEST(Wheel, AnAngleAHairBelow360IsTheZeroSector) {
  GamesConsole g;
  OpenGambling(g);
  g.Set("#wheelDisc.angle", 359.8);
  g.Set("GameController.MoneyValue", 61000);
  Spin(g, 32);  // 720° on: still a hair below 360°, which rounds to 360
  g.Frames(kSpinFrames);
  EXPECT_EQ(g.Int("Wheel.finalAngle"), 0);
  EXPECT_EQ(g.Text("#wheelWinText.text"), "-50 000 RUB");
  EXPECT_EQ(g.Int("GameController.MoneyValue"), 10000);
}

}  // namespace
