#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "gambling/GamesConsole.h"

namespace {

using games::GamesConsole;

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// Opens the exchange with the given bottle price and dollar rate drawn.
void OpenTrade(GamesConsole& g, int32_t bottlePrice, int32_t rate) {
  g.Ok("rng engine " + std::to_string(bottlePrice) + " " + std::to_string(rate));
  g.Ok("press #btnTrade");
  ASSERT_TRUE(g.Flag("#panelTrade.shown"));
}

struct Holdings {
  int64_t bottles, money, dollars;
};

TEST(TradeController, SellButtonsMoveTheSharesTheirRulesGive) {
  // "R" is the rouble currency text, "$" the dollar one; every message is "+ " and the credit.
  struct Case {
    const char* button;
    Holdings before;
    int32_t bottlePrice, rate;
    Holdings after;
    const char* message;  // after "+ "
  } cases[] = {
      // Bottles: all of them, half, a quarter; only the sell-all message has a space.
      {"btnBottleSellAll", {7, 10, 0}, 5, 45, {0, 45, 0}, "35 R"},
      {"btnBottleSell50", {7, 10, 0}, 5, 45, {4, 25, 0}, "15R"},
      {"btnBottleSell25", {3, 10, 0}, 9, 45, {3, 10, 0}, "0R"},
      {"btnBottleSell25", {9, 0, 0}, 1, 45, {7, 2, 0}, "2R"},
      // Half of the most bottles at 9 roubles is more than 32 bits hold.
      {"btnBottleSell50", {2147483647, 0, 0}, 9, 45, {1073741824, 9663676407, 0}, "9663676407R"},
      // Roubles to dollars: what does not make a whole dollar is lost.
      {"btnMoneySell100", {0, 100, 0}, 5, 45, {0, 0, 2}, "2$"},
      {"btnMoneySell10", {0, 1000, 0}, 5, 30, {0, 900, 3}, "3$"},
      {"btnMoneySell50", {0, 101, 0}, 5, 30, {0, 51, 1}, "1$"},
      {"btnMoneySell50", {0, 50, 0}, 5, 45, {0, 25, 0}, "0$"},
      {"btnMoneySell25", {0, 5000000000, 7}, 5, 59, {0, 3750000000, 21186447}, "21186440$"},
      // Dollars to roubles at the rate less 1.1: credited truncated, printed as the product.
      {"btnDollarSell100", {0, 0, 1}, 5, 45, {0, 43, 0}, "43.9R"},
      {"btnDollarSell100", {0, 0, 10}, 5, 45, {0, 439, 0}, "439R"},
      {"btnDollarSell50", {0, 0, 1}, 5, 45, {0, 0, 1}, "0R"},
      {"btnDollarSell25", {0, 5, 9}, 5, 30, {0, 62, 7}, "57.8R"},
      {"btnDollarSell10", {0, 0, 25}, 5, 59, {0, 115, 23}, "115.8R"},
      // A fortune in dollars: the product passes 64 bits; the money holds at its largest value.
      {"btnDollarSell100", {0, 0, kMax64}, 5, 59, {0, kMax64, 0}, "5.34033240933892E+20R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.before.bottles) + "/" +
                 std::to_string(c.before.money) + "/" + std::to_string(c.before.dollars));
    GamesConsole g;
    OpenTrade(g, c.bottlePrice, c.rate);
    g.Set("GameController.BottlesValue", c.before.bottles);
    g.Set("GameController.MoneyValue", c.before.money);
    g.Set("GameController.DollarsValue", c.before.dollars);
    g.Ok(std::string("press #") + c.button);
    EXPECT_EQ(g.Int("GameController.BottlesValue"), c.after.bottles);
    EXPECT_EQ(g.Int("GameController.MoneyValue"), c.after.money);
    EXPECT_EQ(g.Int("GameController.DollarsValue"), c.after.dollars);
    std::string expected = std::string("+ ") + c.message;
    const std::string currency =
        expected.back() == '$' ? g.Message("CurrencyDOLLAR") : g.Message("CurrencyRUB");
    expected.replace(expected.size() - 1, 1, currency);
    EXPECT_EQ(g.Status(), expected);
  }
}

TEST(TradeController, AnEmptySourceIsRefusedAndNothingChanges) {
  struct Case {
    const char* button;
    Holdings holdings;
    const char* message;
  } cases[] = {
      {"btnBottleSellAll", {0, 500, 5}, "HaventEnoughBottle"},
      {"btnBottleSell50", {-3, 500, 5}, "HaventEnoughBottle"},
      {"btnBottleSell25", {0, 500, 5}, "HaventEnoughBottle"},
      {"btnMoneySell100", {5, 0, 5}, "HaventEnoughMoney"},
      {"btnMoneySell50", {5, -10, 5}, "HaventEnoughMoney"},
      {"btnMoneySell25", {5, 0, 5}, "HaventEnoughMoney"},
      {"btnMoneySell10", {5, 0, 5}, "HaventEnoughMoney"},
      // No dollars: the money message, though the hero has money.
      {"btnDollarSell100", {5, 500, 0}, "HaventEnoughMoney"},
      {"btnDollarSell50", {5, 500, 0}, "HaventEnoughMoney"},
      {"btnDollarSell25", {5, 500, -1}, "HaventEnoughMoney"},
      {"btnDollarSell10", {5, 500, 0}, "HaventEnoughMoney"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GamesConsole g;
    OpenTrade(g, 5, 45);
    g.Set("GameController.BottlesValue", c.holdings.bottles);
    g.Set("GameController.MoneyValue", c.holdings.money);
    g.Set("GameController.DollarsValue", c.holdings.dollars);
    g.ClearStatus();
    g.Ok(std::string("press #") + c.button);
    EXPECT_EQ(g.Status(), g.Message(c.message));
    EXPECT_EQ(g.Int("GameController.BottlesValue"), c.holdings.bottles);
    EXPECT_EQ(g.Int("GameController.MoneyValue"), c.holdings.money);
    EXPECT_EQ(g.Int("GameController.DollarsValue"), c.holdings.dollars);
  }
}

TEST(TradeController, NoExchangeRunsBeforeAPriceIsDrawn) {
  // Selling before the first press of the trade button would divide by a rate of 0, give
  // bottles away for nothing, or sell dollars at a rate below the spread.
  struct Case {
    const char* operation;
    const char* field;  // the price left at its value
    int32_t price;
  } cases[] = {
      {"BtnBottleSellAll", "randomBottlePrice", 0}, {"BtnBottleSell25", "randomBottlePrice", 0},
      {"BtnMoneySell100", "randomDollarPrice", 0},  {"BtnMoneySell10", "randomDollarPrice", 0},
      {"BtnDollarSell100", "randomDollarPrice", 0}, {"BtnDollarSell50", "randomDollarPrice", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " at " + std::to_string(c.price));
    GamesConsole g;
    g.Set(std::string("TradeController.") + c.field, c.price);
    g.Set("GameController.BottlesValue", 40);
    g.Set("GameController.MoneyValue", 4000);
    g.Set("GameController.DollarsValue", 400);
    g.Cmd("log");
    g.Ok(std::string("call TradeController.") + c.operation);
    EXPECT_EQ(g.Int("GameController.BottlesValue"), 40);
    EXPECT_EQ(g.Int("GameController.MoneyValue"), 4000);
    EXPECT_EQ(g.Int("GameController.DollarsValue"), 400);
    EXPECT_NE(g.Cmd("log").find(c.operation), std::string::npos);
  }
}

TEST(TradeController, EveryPressOfTheTradeButtonDrawsBothPricesBeforeTheToggle) {
  GamesConsole g;
  g.Ok("rng engine 3 31 7 45");
  g.Ok("press #btnTrade");
  EXPECT_TRUE(g.Flag("#panelTrade.shown"));
  EXPECT_EQ(g.Int("TradeController.randomBottlePrice"), 3);
  EXPECT_EQ(g.Text("#moneyCounter.text"), "1$ = 31 RUB");
  EXPECT_EQ(g.Text("#dollarCounter.text"), "1 $ = 29.9 RUB");
  // The press that closes the panel draws too; both rate lines follow the last draw.
  g.Ok("press #btnTrade");
  EXPECT_FALSE(g.Flag("#panelTrade.shown"));
  EXPECT_EQ(g.Int("TradeController.randomBottlePrice"), 7);
  EXPECT_EQ(g.Int("TradeController.randomDollarPrice"), 45);
  EXPECT_EQ(g.Text("#moneyCounter.text"), "1$ = 45 RUB");
  EXPECT_EQ(g.Text("#dollarCounter.text"), "1 $ = 43.9 RUB");
}

TEST(TradeController, TheSellingRateShowsOneDecimalForEveryRate) {
  GamesConsole g;
  for (int32_t rate = 30; rate < 60; ++rate) {
    g.Ok("rng engine " + std::to_string(rate));
    EXPECT_EQ(g.Cmd("call TradeController.RandomDollarPrice 0"),
              "\"1$ = " + std::to_string(rate) + " RUB\"");
    EXPECT_EQ(g.Cmd("call TradeController.RandomDollarPrice 1"),
              "\"1 $ = " + std::to_string(rate - 2) + ".9 RUB\"");
  }
  // Any id but 1 draws a new rate.
  g.Ok("rng engine 33");
  EXPECT_EQ(g.Cmd("call TradeController.RandomDollarPrice 7"), "\"1$ = 33 RUB\"");
  EXPECT_EQ(g.Int("TradeController.randomDollarPrice"), 33);
}

TEST(TradeController, TheBottleLineSpeaksTheLanguageOfTheMenu) {
  struct Case {
    const char* language;
    int32_t price;
    std::string line;  // "R" stands for the rouble currency text
  } cases[] = {{"ru", 4, "1 бутылка = 4 R"}, {"en", 9, "1 bottle = 9 RUB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    GamesConsole g(c.language);
    std::string expected = c.line;
    if (expected.back() == 'R') expected.replace(expected.size() - 1, 1, g.Message("CurrencyRUB"));
    g.Ok("rng engine " + std::to_string(c.price));
    const platform::Json returned =
        platform::ParseJson(g.Cmd("call TradeController.RandomBottlePrice"));
    EXPECT_EQ(g.Int("TradeController.randomBottlePrice"), c.price);
    EXPECT_EQ(g.Text("#bottleCounter.text"), expected);
    EXPECT_EQ(returned, expected);
  }
}

TEST(TradeController, HoldingsAreGroupedEveryFrameButLongBottleCountsAreNot) {
  struct Case {
    int64_t value;
    const char* grouped;     // money and dollars
    const char* bottleText;  // null: the value does not fit the bottle count
  } cases[] = {
      {999, "999", "999"},
      {1000, "1 000", "1 000"},
      {-123, "- 123", "- 123"},
      {123456789, "123 456 789", "123 456 789"},
      {2147483647, "2 147 483 647", "2 147 483 647"},
      // Eleven characters: grouped as money, plain as a bottle count.
      {-1000000000, "-1 000 000 000", "-1000000000"},
      {-2147483648, "-2 147 483 648", "-2147483648"},
      {99999999999, "99 999 999 999", nullptr},
      {100000000000, "100000000000", nullptr},
  };
  GamesConsole g;
  const std::string rub = g.Message("CurrencyRUB"), usd = g.Message("CurrencyDOLLAR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    g.Set("GameController.MoneyValue", c.value);
    g.Set("GameController.DollarsValue", c.value);
    if (c.bottleText) g.Set("GameController.BottlesValue", c.value);
    g.Frames(1);
    EXPECT_EQ(g.Text("#currMoney.text"), std::string(c.grouped) + " " + rub);
    EXPECT_EQ(g.Text("#currDollar.text"), std::string(c.grouped) + " " + usd);
    if (c.bottleText) {
      EXPECT_EQ(g.Text("#currBottles.text"), c.bottleText);
    }
  }
}

}  // namespace
