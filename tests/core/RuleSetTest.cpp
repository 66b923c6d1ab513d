// The rule sets: the settings file and its faults, the choice on the new-life panel kept with
// the life, and what each hard rule changes (the classic rules change nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/GameController.h"
#include "core/RuleSet.h"
#include "core/ThingsController.h"
#include "market/TradeController.h"
#include "shops/ArrestButton.h"
#include "support/GameConsole.h"

namespace {

using support::Cmd;
using support::Get;
using support::Ok;

// The pointer is dereferenced unchecked, so a GameController must exist. Ask again after leaving
// and continuing rather than keep the reference, since the scene is built anew.
game::GameController& Hero(console::Console& c) {
  return *c.game().services().Instance<game::GameController>();
}

// A new life by the rules chosen on its panel, pressed as a player does.
std::unique_ptr<console::Console> LifeBy(const std::string& set) {
  auto c = support::RealConsole("ru");
  Ok(*c, "press #btnNewGame");
  Ok(*c, "frames 2");
  // Each press moves on to another set, and the loop stops at the wanted one; "classic" is the
  // starting choice and needs no press. The bound of 4 keeps an unknown name from looping for
  // ever, so a longer list of sets needs a higher one.
  for (int i = 0; i < 4 && Hero(*c).rules.name != set; ++i) Ok(*c, "press #btnRuleSet");
  // An EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(Hero(*c).rules.name, set);
  Ok(*c, "press #btnStartLife");
  Ok(*c, "frames 1");
  return c;
}

void SaveLeaveContinue(console::Console& c) {
  Ok(c, "press #btnSaveAndLeave");
  Ok(c, "frames 2");
  Ok(c, "press #buttonContinueGame");
  Ok(c, "frames 2");
}

TEST(RuleSet, TheBookNamesItsRulesAndSets) {
  game::RuleBook book;
  std::vector<std::string> errors;
  ASSERT_TRUE(game::RuleBook::Parse(
      R"({"rules": [{"name": "debtEndsLife", "says": "x"}],
          "sets": [{"name": "classic", "rules": []}, {"name": "mean", "rules": ["debtEndsLife"]}]})",
      book, errors));
  EXPECT_EQ(book.setNames(), (std::vector<std::string>{"classic", "mean"}));
  // The same object is passed to several lookups on purpose: finding a new set must clear the
  // flags of the one before, as the check of debtEndsLife after "russianPlurals" shows.
  game::RuleSet set;
  ASSERT_TRUE(book.Find("mean", set));
  EXPECT_TRUE(set.debtEndsLife);
  EXPECT_FALSE(set.russianPlurals);
  ASSERT_TRUE(book.Find("russianPlurals", set)) << "a single rule, for measuring it alone";
  EXPECT_TRUE(set.russianPlurals);
  EXPECT_FALSE(set.debtEndsLife);
  EXPECT_FALSE(book.Find("nonsense", set));

  // The fault is a fragment looked for in the first error only, so a text with several faults
  // would depend on the order of the checks.
  const struct {
    const char* text;
    const char* fault;
  } bad[] = {
      {"[", "not a JSON object"},
      {R"({"sets": [{"name": "classic", "rules": ["flying"]}]})", "sets[0].rules[0]: no rule"},
      {R"({"sets": [{"name": "hard", "rules": []}]})", "the first set must be \"classic\""},
      {R"({"sets": [{"name": "classic", "rules": []}, {"name": "classic", "rules": []}]})",
       "twice"},
      {R"({"rules": [{"name": "flying"}], "sets": [{"name": "classic", "rules": []}]})",
       "rules[0].name"},
      {R"({"sets": [{"name": "classic", "rules": []}], "extra": 1})", "extra: unknown member"},
  };
  for (const auto& b : bad) {
    std::vector<std::string> faults;
    game::RuleBook untouched;
    EXPECT_FALSE(game::RuleBook::Parse(b.text, untouched, faults)) << b.text;
    ASSERT_FALSE(faults.empty()) << b.text;
    // The message names the settings file even though the text came from a string, so that whoever
    // edits the file knows where to look.
    EXPECT_NE(faults[0].find("settings/rules.json"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find(b.fault), std::string::npos) << faults[0];
  }
}

TEST(RuleSet, ClassicByDefaultAndTheChoiceIsKeptWithTheLife) {
  {
    auto c = support::RealConsole("ru");
    support::NewLife(*c);
    EXPECT_EQ(Hero(*c).rules.name, "classic");
    // Rules() pairs each rule's name with a pointer to its flag in RuleSet, so a newly listed rule
    // is covered here without a change to the test.
    for (const auto& [name, flag] : game::RuleSet::Rules())
      EXPECT_FALSE(Hero(*c).rules.*flag) << name;
    EXPECT_EQ(Get(*c, "#ruleSetText.text"), "классические");
  }
  auto c = LifeBy("hard");
  EXPECT_EQ(Get(*c, "#ruleSetText.text"), "суровые");
  SaveLeaveContinue(*c);
  EXPECT_EQ(Hero(*c).rules.name, "hard");
  // "hard" must switch on each listed rule; one added to Rules() but not to that set in the
  // settings fails here.
  for (const auto& [name, flag] : game::RuleSet::Rules()) EXPECT_TRUE(Hero(*c).rules.*flag) << name;
}

TEST(RuleSet, HardExchangeDrawsOnceADayAndKeepsItAcrossContinue) {
  auto c = LifeBy("hard");
  Ok(*c, "press #btnTrade");
  const int32_t price = Hero(*c).tradeController->randomDollarPrice;
  const int32_t bottle = Hero(*c).tradeController->randomBottlePrice;
  // Prices span 30 values, so a fresh draw on each opening would hardly give the same one 20
  // times.
  for (int i = 0; i < 20; ++i) {
    Ok(*c, "press #panelTradeClose");
    Ok(*c, "press #btnTrade");
    ASSERT_EQ(Hero(*c).tradeController->randomDollarPrice, price);
  }
  SaveLeaveContinue(*c);
  Ok(*c, "press #btnTrade");
  // The day has not changed, so the continued life must show the stored prices, not draw new ones.
  EXPECT_EQ(Hero(*c).tradeController->randomDollarPrice, price);
  EXPECT_EQ(Hero(*c).tradeController->randomBottlePrice, bottle);
  EXPECT_NE(Get(*c, "#moneyCounter.text").get<std::string>().find(std::to_string(price)),
            std::string::npos);
  // A new day, new prices (sooner or later).
  bool moved = false;
  // A new day's price may happen to equal the old one, so a single day would prove nothing; the
  // loop stops at the first difference.
  for (int day = 0; day < 20 && !moved; ++day) {
    Ok(*c, "press #panelTradeClose");
    // Four quarters make a day.
    for (int q = 0; q < 4; ++q) Ok(*c, "call GameController.DayLive 1");
    Ok(*c, "press #btnTrade");
    moved = Hero(*c).tradeController->randomDollarPrice != price;
  }
  EXPECT_TRUE(moved);
}

// The day's rate is yesterday's give or take 2 roubles, never outside 30..59; without the drift
// a day's rate jumps anywhere in the range. Waiting for a rate of 33 or less, then 56 or more, now
// takes a good part of a year, not a fortnight.
TEST(RuleSet, HardExchangeDriftsFromDayToDay) {
  // The second name is a single rule, looked up as a set of its own: one draw a day without the
  // drift, for contrast.
  for (const std::string set : {"hard", "exchangeOncePerDay"}) {
    SCOPED_TRACE(set);
    auto c = support::RealConsole("ru");
    support::NewLife(*c);
    game::RuleSet rules;
    ASSERT_TRUE(game::GameRuleBook(c->game().services().assets()).Find(set, rules));
    // The rules are put straight into the running life, as a single rule is not among the book's
    // named sets.
    Hero(*c).rules = rules;
    // A last price of 0 means there is no day before yet. The starting lowest and dearest lie
    // outside 30..59, so the first price replaces both.
    int32_t last = 0, widest = 0, lowest = 60, dearest = 0;
    for (int day = 0; day < 300; ++day) {
      Ok(*c, "press #btnTrade");
      const int32_t price = Hero(*c).tradeController->randomDollarPrice;
      ASSERT_GE(price, 30);
      ASSERT_LE(price, 59);
      if (last > 0) widest = std::max(widest, std::abs(price - last));
      lowest = std::min(lowest, price);
      dearest = std::max(dearest, price);
      last = price;
      Ok(*c, "press #panelTradeClose");
      for (int q = 0; q < 4; ++q) Ok(*c, "call GameController.DayLive 1");
    }
    if (set == "hard") {
      // Exactly 2, not merely at most 2: in 300 days the full step has to occur.
      EXPECT_EQ(widest, 2);
      // Moves of 2 either way around a fixed price would span 4 at the most, so a wider spread
      // shows that the steps build on each other.
      EXPECT_GT(dearest - lowest, 4) << "it drifts, it does not stand still";
    } else {
      EXPECT_GT(widest, 2);
    }
  }
}

TEST(RuleSet, HardDebtEndsTheLife) {
  for (const char* set : {"classic", "hard"}) {
    SCOPED_TRACE(set);
    auto c = LifeBy(set);
    Ok(*c, "set GameController.DollarsValue -1");
    Ok(*c, "frames 3");
    // One dollar of debt is enough under the hard rules, while the classic life goes on.
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), std::string(set) == "hard");
  }
}

TEST(RuleSet, HardBonusAtZeroPaysLikeAnyOther) {
  for (const char* set : {"classic", "hard"}) {
    SCOPED_TRACE(set);
    auto c = LifeBy(set);
    Ok(*c, "set GameController.MoneyValue 0");
    Ok(*c, "call AdBanner.Rewarded");
    // From an empty purse the classic bonus gives 10000; under the hard rules it gives nothing.
    EXPECT_EQ(Hero(*c).MoneyValue, std::string(set) == "hard" ? 0 : 10000);
  }
}

TEST(RuleSet, HardGovernmentServicesOnceAMonthWhateverThePlayerDoes) {
  auto c = LifeBy("hard");
  Ok(*c, "set GameController.DollarsValue 100");
  Ok(*c, "press #btnGoverment");
  Ok(*c, "press #governmentBuy0");
  // Both balances are taken after the first purchase, so the second press, made after a reload,
  // must leave them as they are.
  const int64_t money = Hero(*c).MoneyValue;
  const int64_t dollars = Hero(*c).DollarsValue;
  // Shows that the first purchase went through; otherwise the unchanged balances below would mean
  // nothing.
  EXPECT_LT(dollars, 100);
  SaveLeaveContinue(*c);
  Ok(*c, "press #btnGoverment");
  Ok(*c, "press #governmentBuy0");
  EXPECT_EQ(Hero(*c).MoneyValue, money);
  EXPECT_EQ(Hero(*c).DollarsValue, dollars);
  // The next month sells it again (the calendar itself buys it first).
  Ok(*c, "set GameController.currDayLive 30");
  Ok(*c, "frames 1");
  // No button is pressed here: the drop comes from the calendar's own purchase as the month turns.
  EXPECT_LT(Hero(*c).DollarsValue, dollars);
}

TEST(RuleSet, HardTheftCooldownHoldsForMedicineToo) {
  for (const char* set : {"classic", "hard"}) {
    SCOPED_TRACE(set);
    auto c = LifeBy(set);
    Ok(*c, "set GameController.RespectValue 500");
    Ok(*c, "press #btnHealth");
    Ok(*c, "press #stealMedicine");
    const bool hard = std::string(set) == "hard";
    // Under the hard rules stealing medicine starts the same cooldown flag that food theft uses;
    // under the classic ones it stays off.
    EXPECT_EQ(c->game().services().Instance<game::ArrestButton>()->MealDrinksArrestButton, hard);
    // Health and bottles are noted after the first theft. If both are the same after the second
    // press, the attempt had no effect.
    const float health = Get(*c, "#imgHealthBar.fill").get<float>();
    const int64_t bottles = Hero(*c).BottlesValue;
    Ok(*c, "press #stealMedicine");
    if (hard) {
      EXPECT_EQ(Get(*c, "#imgHealthBar.fill").get<float>(), health)
          << "refused while it cools down";
      EXPECT_EQ(Hero(*c).BottlesValue, bottles);
    }
  }
}

TEST(RuleSet, HardRussianWordsFollowTheNumber) {
  auto c = LifeBy("hard");
  // Year and day each pick their own form: 21 gives "год" and 2 gives "дня", while 11 takes "дней"
  // although it ends in 1. The days stay below 30, where the next frame would close the month.
  const struct {
    int year, day;
    const char* text;
  } cases[] = {{18, 1, "18 лет 1 день"},   {21, 2, "21 год 2 дня"},    {22, 5, "22 года 5 дней"},
               {25, 11, "25 лет 11 дней"}, {31, 21, "31 год 21 день"}, {44, 24, "44 года 24 дня"}};
  for (const auto& k : cases) {
    Ok(*c, "set GameController._year " + std::to_string(k.year));
    Ok(*c, "set GameController.currDayLive " + std::to_string(k.day));
    // The text is rebuilt in the frame, after both numbers are set.
    Ok(*c, "frames 1");
    EXPECT_EQ(Hero(*c).DayLiveValue, k.text);
  }
  auto classic = LifeBy("classic");
  Ok(*classic, "set GameController.currDayLive 1");
  Ok(*classic, "frames 1");
  // The classic rules keep one fixed word for days, whatever the number, and this must stay so.
  EXPECT_EQ(Hero(*classic).DayLiveValue, "18 лет 1 дней");
}

}  // namespace
