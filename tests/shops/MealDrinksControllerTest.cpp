/*
 * Tests the meals and drinks shop: ordinary purchases, the two subscriptions at entries 10 and 11,
 * theft with its arrest check, and the marks and prices on the rows. A purchase goes through a
 * rouble step and, for the subscriptions, a separate dollar step, each with its own message and
 * its own quarter day. The dollar step sets both a possession and a switch in the controller, and
 * the daily upkeep runs by that switch. Most tests overwrite an entry with known amounts and queue
 * the random draws before the call. The message left visible is often the evidence for which step
 * came last.
 */
#include <gtest/gtest.h>

#include "shops/MealDrinksController.h"
#include "shops/ShopsGame.h"

namespace {

using shops::Json;
using shops::NoEffects;
using shops::ShopsGame;
using shops::With;

// The entry used for ordinary purchases; the tests replace its record before buying, so the
// catalogue's own figures do not matter.
const std::string kEntry0 = "MealDrinksController.shopMealDrinks[0]";

// The price and the entry's own money effect are separate: 150 − 150 − 20 leaves −20, and a price
// of −40 gives 10 + 40 − 20 = 30. The balance may therefore go below zero through the effect,
// although the price itself must be covered. Amounts without their Plus switch are taken away,
// which is why satiety falls to 0.4.
TEST(MealDrinksController, APurchaseTakesThePricePassesAQuarterDayAndAppliesTheEffects) {
  // health +0.2, satiety -0.1, mood +0.05, bottles +3, money -20 (the entry's own money effect).
  const Json effects = With(NoEffects(), {{"health", 0.2},
                                          {"HealthPlus", true},
                                          {"satiety", 0.1},
                                          {"mood", 0.05},
                                          {"MoodPlus", true},
                                          {"bottles", 3},
                                          {"BottlesPlus", true},
                                          {"money", 20},
                                          {"dollars", 7},
                                          {"minDollars", 7},
                                          {"maxDollars", 7}});
  struct Case {
    const char* what;
    int32_t cost;
    int64_t money;
    bool random;  // HealthRandom set: ignored for a negative price
    bool bought;
    int64_t moneyAfter;
    const char* status;  // "charge" for "- cost" + currency, "refusal", or "" for none
  } cases[] = {
      {"money equal to the price is enough", 150, 150, false, true, -20, "charge"},
      {"one rouble short", 150, 149, false, false, 149, "refusal"},
      {"a free entry shows no message", 0, 0, false, true, -20, ""},
      {"a negative price pays, with the fixed amounts", -40, 10, true, true, 30, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    // HealthRandom is set only in the row with the negative price. The same fixed 0.2 of health is
    // expected there, so that row shows that the switch has no effect on such an entry.
    g.Set(kEntry0, With(effects, {{"cost", c.cost}, {"HealthRandom", c.random}}));
    g.Set("GameController.MoneyValue", c.money);
    g.Ok("call MealDrinksController.BuyBttn 0");
    EXPECT_EQ(g.Money(), c.moneyAfter);
    EXPECT_EQ(g.Dollars(), 0) << "a meal never touches the dollars";
    const std::string status = c.status;
    EXPECT_EQ(g.Status(), status == "charge"    ? "- " + std::to_string(c.cost) + g.Rub()
                          : status == "refusal" ? g.Message("HaventEnoughMoney")
                                                : std::string());
    if (c.bought) {
      EXPECT_EQ(g.DayPart(), 1);
      EXPECT_FLOAT_EQ(g.Health(), 0.7f);
      EXPECT_FLOAT_EQ(g.Satiety(), 0.4f);
      EXPECT_FLOAT_EQ(g.Mood(), 0.55f);
      EXPECT_EQ(g.Bottles(), 3);
    } else {
      // A refusal stops before time passes and before the effects, so neither the day part nor the
      // bottles move.
      EXPECT_EQ(g.DayPart(), 0);
      EXPECT_FLOAT_EQ(g.Health(), 0.5f);
      EXPECT_EQ(g.Bottles(), 0);
    }
  }
}

// HealthRandom is the switch set here, yet satiety, mood, bottles and money are drawn from their
// ranges as well. The fixed health of 0.4 is there to be ignored: the drawn 0.2 gives 0.7, where
// the fixed amount would have given 0.9.
TEST(MealDrinksController, OneRandomSwitchMakesEveryEffectRandomWithBothEndsOfTheRangesDrawable) {
  ShopsGame g;
  g.Set(kEntry0, With(NoEffects(), {{"cost", 10},
                                    {"health", 0.4},
                                    {"HealthPlus", true},
                                    {"HealthRandom", true},
                                    {"minHealth", 0.05},
                                    {"maxHealth", 0.2},
                                    {"SatietyPlus", true},
                                    {"minSatiety", 0.1},
                                    {"maxSatiety", 0.3},
                                    {"minMood", 0.05},
                                    {"maxMood", 0.1},
                                    {"BottlesPlus", true},
                                    {"minBottle", 1},
                                    {"maxBottle", 5},
                                    {"MoneyPlus", true},
                                    {"minMoney", 5},
                                    {"maxMoney", 9}}));
  g.Set("GameController.MoneyValue", 10);
  // health, satiety, mood, bottles (its maximum), money (its minimum)
  g.Draws("0.2 0.3 0.05 5 5");
  // From 0.5 each, the draws give 0.5 + 0.2 = 0.7 health, 0.5 + 0.3 = 0.8 satiety and, with no
  // MoodPlus, 0.5 − 0.05 = 0.45 mood. The money is 10 − 10 + 5 = 5. Bottles take the top of their
  // range and money the bottom, so both ends are shown to be included.
  g.Ok("call MealDrinksController.BuyBttn 0");
  EXPECT_FLOAT_EQ(g.Health(), 0.7f);
  EXPECT_FLOAT_EQ(g.Satiety(), 0.8f);
  EXPECT_FLOAT_EQ(g.Mood(), 0.45f);
  EXPECT_EQ(g.Bottles(), 5);
  EXPECT_EQ(g.Money(), 5);
  EXPECT_EQ(g.Status(), "- 10" + g.Rub());
}

// Roubles only have to equal the price, but dollars must exceed it: 5 against 5 is refused without
// a message and 6 buys. The rouble step comes first and passes a quarter whenever its price can be
// met, so an entry free in roubles passes one quarter even if the dollars fail, and two if they do
// not. With a rouble price of 100 and no money, only the dollar step passes one. ifPriceDollar
// decides whether the dollar message replaces the earlier refusal.
TEST(MealDrinksController, TheSecretDrinkAndTheBarAreBoughtWithMoreDollarsThanTheirPrice) {
  struct Case {
    const char* what;
    int index;
    int32_t cost;
    int32_t costDollar;
    bool ifPriceDollar;
    int64_t money, dollars;
    bool bought;
    const char* status;  // "dollar" for "- costDollar" + currency, "refusal", "" for none
    int64_t dayParts;
  } cases[] = {
      {"dollars equal to the price are not enough", 10, 0, 5, true, 0, 5, false, "", 1},
      {"one dollar more buys it; two quarters pass", 10, 0, 5, true, 0, 6, true, "dollar", 2},
      {"too few roubles still buys with dollars", 10, 100, 5, true, 0, 6, true, "dollar", 1},
      {"without the dollar message the refusal stays", 10, 100, 5, false, 0, 6, true, "refusal", 1},
      {"a negative dollar price is never charged", 10, 0, -5, true, 0, 0, false, "", 1},
      {"the bar", 11, 0, 100, true, 0, 101, true, "dollar", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    const std::string entry =
        "MealDrinksController.shopMealDrinks[" + std::to_string(c.index) + "]";
    g.Set(entry,
          {{"cost", c.cost}, {"costDollar", c.costDollar}, {"ifPriceDollar", c.ifPriceDollar}});
    g.Set("GameController.MoneyValue", c.money);
    g.Set("GameController.DollarsValue", c.dollars);
    g.Ok("call MealDrinksController.BuyBttn " + std::to_string(c.index));
    const bool isBar = c.index == 11;
    // Entry 11 is the bar and entry 10 the secret drink; each has its own possession and its own
    // switch, and the two have to change together.
    EXPECT_EQ(g.Flag(isBar ? "ThingsController.BuyBar" : "ThingsController.SecrekDrink"), c.bought);
    EXPECT_EQ(g.Flag(isBar ? "MealDrinksController.isBarPurchased"
                           : "MealDrinksController.isSecretDrinkPurchased"),
              c.bought);
    // Only the price is taken, so 6 − 5 leaves 1, as does 101 − 100 for the bar.
    EXPECT_EQ(g.Dollars(), c.bought ? c.dollars - c.costDollar : c.dollars);
    EXPECT_EQ(g.Money(), c.money) << "the rouble step charges nothing for a subscription";
    EXPECT_EQ(g.DayPart(), c.dayParts);
    const std::string status = c.status;
    EXPECT_EQ(g.Status(), status == "dollar"    ? "- " + std::to_string(c.costDollar) + g.Dollar()
                          : status == "refusal" ? g.Message("HaventEnoughMoney")
                                                : std::string());
    // The dollar price becomes the rouble price with the message, until the scene is built again.
    EXPECT_EQ(g.Int(entry + ".cost"), c.bought && c.ifPriceDollar ? c.costDollar : int64_t{c.cost});
  }
}

// The upkeep is called directly here, without a day passing, so that each call's effect can be
// read alone. It is governed by the controller's switches, which are set by hand in place of a
// purchase.
TEST(MealDrinksController, TheDailyUpkeepRunsOnlyForABoughtSubscription) {
  ShopsGame g;
  g.Set("MealDrinksController.shopMealDrinks[10]",
        {{"costDollar", 5}, {"health", 0.1}, {"satiety", 0.2}, {"mood", -0.1}});
  g.Set("MealDrinksController.shopMealDrinks[11]",
        {{"health", 0.05}, {"satiety", 0.0}, {"mood", 0.1}, {"bottles", 8}, {"money", 120}});
  g.Set("GameController.DollarsValue", 3);

  // Not bought: nothing happens.
  g.Ok("call MealDrinksController.BuySecretDrink 10");
  g.Ok("call MealDrinksController.BuyBar 11");
  EXPECT_EQ(g.Dollars(), 3);
  EXPECT_FLOAT_EQ(g.Health(), 0.5f);
  EXPECT_EQ(g.Status(), "");

  // Bought: the secret drink charges its dollars whatever the balance and always adds its fixed
  // amounts; the bar pays its bottles and roubles.
  g.Set("MealDrinksController.isSecretDrinkPurchased", true);
  g.Set("MealDrinksController.isBarPurchased", true);
  g.Ok("call MealDrinksController.BuySecretDrink 10");
  // 3 − 5 = −2: the charge is not held back by a low balance, unlike the purchase, which needs
  // more dollars than the price.
  EXPECT_EQ(g.Dollars(), -2);
  // The amounts are added with their own sign, with no Plus switch set: 0.5 + 0.1, 0.5 + 0.2 and,
  // for the mood of −0.1, 0.5 − 0.1.
  EXPECT_FLOAT_EQ(g.Health(), 0.6f);
  EXPECT_FLOAT_EQ(g.Satiety(), 0.7f);
  EXPECT_FLOAT_EQ(g.Mood(), 0.4f);
  EXPECT_EQ(g.Status(), "- 5" + g.Dollar());
  g.Ok("call MealDrinksController.BuyBar 11");
  // The bar adds to what the secret drink left, so 0.6 + 0.05 = 0.65 health and 0.4 + 0.1 = 0.5
  // mood.
  EXPECT_FLOAT_EQ(g.Health(), 0.65f);
  EXPECT_FLOAT_EQ(g.Mood(), 0.5f);
  EXPECT_EQ(g.Bottles(), 8);
  EXPECT_EQ(g.Money(), 120);
  EXPECT_EQ(g.Status(), "Бар: + 120" + g.Rub() + ", + 8 бут.");

  // The upkeep addresses its own entry only: another index, or an entry without the switch, is
  // no subscription.
  g.Ok("call MealDrinksController.BuySecretDrink 11");
  g.Ok("call MealDrinksController.BuyBar 10");
  g.Ok("call MealDrinksController.BuySecretDrink 99");
  // Both switches are still on at this point, so the unchanged balances are due to the indexes
  // alone.
  EXPECT_EQ(g.Dollars(), -2);
  EXPECT_EQ(g.Money(), 120);
}

TEST(MealDrinksController, AQuarterDayThatEndsTheDayRunsTheUpkeepInsideThePurchase) {
  ShopsGame g;
  g.Set("MealDrinksController.shopMealDrinks[10]", {{"costDollar", 5}});
  g.Set(kEntry0, With(NoEffects(), {{"cost", 15}}));
  g.Set("MealDrinksController.isSecretDrinkPurchased", true);
  // With three quarters gone, the quarter passed by this purchase ends the day, and the upkeep
  // runs before BuyBttn has finished.
  g.Set("GameController._dayPart", 3);
  g.Set("GameController.MoneyValue", 15);
  g.Set("GameController.DollarsValue", 10);
  g.Ok("call MealDrinksController.BuyBttn 0");
  EXPECT_EQ(g.DayPart(), 0);
  EXPECT_EQ(g.Day(), 1);
  // 10 − 5: the meal costs only roubles, so the missing 5 dollars are the secret drink's daily
  // charge.
  EXPECT_EQ(g.Dollars(), 5) << "the day's upkeep ran";
  EXPECT_EQ(g.Status(), "- 15" + g.Rub()) << "and the purchase's own message came after it";
}

TEST(MealDrinksController, ABoughtSubscriptionKeepsWorkingAfterTheGameIsReloaded) {
  ShopsGame g;
  // The rouble price of 0 keeps the rouble step from refusing, and the large dollar balance covers
  // both subscriptions.
  g.Set("MealDrinksController.shopMealDrinks[10]", {{"cost", 0}, {"costDollar", 5}});
  g.Set("GameController.DollarsValue", 100000);
  g.Ok("call MealDrinksController.BuyBttn 10");
  g.Ok("call MealDrinksController.BuyBttn 11");
  ASSERT_TRUE(g.Flag("ThingsController.SecrekDrink"));
  ASSERT_TRUE(g.Flag("ThingsController.BuyBar"));

  // The order matters: the menu call saves, frames let the scene change, and only then can the
  // saved life be continued. The scene is checked before anything else is read, as the later
  // checks mean nothing outside the game scene.
  g.Ok("call GameController.mainMenu");  // saves
  g.Ok("frames 2");
  g.Ok("call MenuController.ContinueGame");
  g.Ok("frames 2");
  ASSERT_EQ(g.Cmd("scene"), "\"GameScene\"");
  EXPECT_TRUE(g.Flag("ThingsController.SecrekDrink"));
  // The switch has to be on again as well as the possession. The possession alone would show the
  // entry as bought while its daily upkeep did nothing.
  EXPECT_TRUE(g.Flag("MealDrinksController.isSecretDrinkPurchased"));
  EXPECT_TRUE(g.Flag("MealDrinksController.isBarPurchased"));
  const int64_t dollars = g.Dollars();
  // Read from the record after the reload and not assumed to be the 5 written above, since the
  // scene and its catalogue have been built again.
  const int64_t daily = g.Int("MealDrinksController.shopMealDrinks[10].costDollar");
  g.Ok("call MealDrinksController.BuySecretDrink 10");
  EXPECT_EQ(g.Dollars(), dollars - daily);

  // A new life owns nothing, so nothing is switched on.
  ShopsGame fresh;
  EXPECT_FALSE(fresh.Flag("MealDrinksController.isSecretDrinkPurchased"));
  EXPECT_FALSE(fresh.Flag("MealDrinksController.isBarPurchased"));
}

// A theft needs respect of at least 100 and odds above zero on the entry. The amulet sets the odds
// to 30 even where they were 0, and so opens an entry that could not be stolen before. StoleEat is
// called directly here, so no arrest roll follows and the 40 roubles stay.
TEST(MealDrinksController, TheftNeedsRespectAndAStealableEntryAndCostsNoTime) {
  struct Case {
    const char* what;
    int32_t respect, arrest;
    bool amulet;
    bool stolen;
  } cases[] = {
      {"respect 99 is not enough", 99, 45, false, false},
      {"an entry that cannot be stolen", 100, 0, false, false},
      {"the amulet makes any entry stealable", 100, 0, true, true},
      {"respect 100 and a stealable entry", 100, 45, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("MealDrinksController.shopMealDrinks[2].arrest", c.arrest);
    g.Set("GameController.RespectValue", c.respect);
    g.Set("GameController.MoneyValue", 40);
    g.Own("Amulet", c.amulet);
    // Three values are enough because the loss of mood is not drawn: it is a fixed 0.2, from 0.5
    // to 0.3.
    g.Draws("0.1 0.35 -25");  // health lost, satiety gained, bottles (the lowest)
    g.Ok("call MealDrinksController.StoleEat 2");
    EXPECT_EQ(g.Money(), 40);
    EXPECT_EQ(g.DayPart(), 0);
    if (c.amulet) {
      EXPECT_EQ(g.Int("MealDrinksController.shopMealDrinks[2].arrest"), 30);
    }
    if (c.stolen) {
      EXPECT_EQ(g.Status(), "") << "a theft shows nothing";
      EXPECT_FLOAT_EQ(g.Health(), 0.4f);
      EXPECT_FLOAT_EQ(g.Satiety(), 0.85f);
      EXPECT_FLOAT_EQ(g.Mood(), 0.3f);
      // A drawn amount of bottles can be negative and is added as it is, so a player with none
      // ends at −25.
      EXPECT_EQ(g.Bottles(), -25);
    } else {
      // The same message also answers an entry that cannot be stolen, even when the respect is
      // already 100.
      EXPECT_EQ(g.Status(), g.Message("RespectHavent") + " 100");
      EXPECT_FLOAT_EQ(g.Health(), 0.5f);
      EXPECT_EQ(g.Bottles(), 0);
    }
  }
}

// Pressing the button joins three steps: the theft, the arrest roll and the cool-down. The second
// and third depend on the first having succeeded, which the two blocks show from either side.
TEST(MealDrinksController, TheStealControlRisksArrestAndCoolsDownOnlyAfterATheft) {
  {
    SCOPED_TRACE("a theft, then the arrest check, then the cool-down");
    ShopsGame g;
    g.Set("MealDrinksController.shopMealDrinks[1].arrest", 45);
    g.Set("GameController.RespectValue", 100);
    g.Set("GameController.MoneyValue", 100);
    // The first three values are the health, satiety and bottles of the theft, and the fourth is
    // the roll. 45 against odds of 45 still counts as caught, and the fine takes 25 of the 100
    // roubles.
    g.Draws("0.05 0.05 24 45");  // the theft, then a roll equal to the odds: the fine
    g.Ok("call GameController.panelMealandDrinksOpenClick");
    EXPECT_EQ(g.Press("#stealMeal"), "ok");
    EXPECT_EQ(g.Bottles(), 24) << "the top of the bottle range can be drawn";
    EXPECT_EQ(g.Money(), 75);
    EXPECT_EQ(g.Status(), "- 25 " + g.Rub());
    EXPECT_TRUE(g.Flag("ArrestButton.MealDrinksArrestButton"));
    EXPECT_FLOAT_EQ(g.Real("#stealMealCooldown.fill"), 1.0f);
    EXPECT_TRUE(g.Flag("#stealMealCooldown.shown"));
    // The cool-down is set by the press, but the button is looked at after a frame, when its
    // enabled state has followed.
    g.Ok("frames 1");
    EXPECT_FALSE(g.Flag("#stealMeal.enabled"));
    // rfind with position 0 tests how the answer begins, so the rest of the error text is free to
    // change.
    EXPECT_EQ(g.Press("#stealMeal").rfind("error: not pressable", 0), 0u);
  }
  {
    SCOPED_TRACE("a refused theft neither rolls nor cools down");
    ShopsGame g;
    g.Set("GameController.RespectValue", 50);
    g.Set("GameController.MoneyValue", 100);
    g.Ok("call GameController.panelMealandDrinksOpenClick");
    EXPECT_EQ(g.Press("#stealMeal"), "ok");
    EXPECT_EQ(g.Status(), g.Message("RespectHavent") + " 100");
    // An unchanged balance and a clear arrest flag show that the refusal ended the whole chain,
    // not just the theft.
    EXPECT_EQ(g.Money(), 100);
    EXPECT_FALSE(g.Flag("ArrestButton.MealDrinksArrestButton"));
    g.Ok("frames 1");
    EXPECT_TRUE(g.Flag("#stealMeal.enabled"));
  }
}

// The possessions are granted directly, without a purchase, so a mark that changes has followed
// the possession itself. Once owned, the button is disabled and the price gives way to the mark.
TEST(MealDrinksController, BoughtMarksFollowThePossessionsInEitherLanguage) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    EXPECT_TRUE(g.Flag("#buyMeal10.enabled"));
    EXPECT_TRUE(g.Flag("#mealPrice10.shown"));
    EXPECT_FALSE(g.Flag("#secretDrinksMark.shown"));
    EXPECT_FALSE(g.Flag("#barMark.shown"));
    // The text is already in place while the mark is hidden, so showing the mark needs no further
    // writing.
    EXPECT_EQ(g.Text("#secretDrinksMarkText.text"), "Куплено");

    g.Own("SecrekDrink");
    g.Own("BuyBar");
    g.Ok("frames 1");
    EXPECT_FALSE(g.Flag("#buyMeal10.enabled"));
    EXPECT_FALSE(g.Flag("#mealPrice10.shown"));
    EXPECT_TRUE(g.Flag("#secretDrinksMark.shown"));
    EXPECT_EQ(g.Text("#secretDrinksMarkText.text"), "Куплено") << "the same in both languages";
    EXPECT_FALSE(g.Flag("#buyMeal11.enabled"));
    EXPECT_TRUE(g.Flag("#barMark.shown"));
    // The bar takes its text from the message table and so follows the language, whereas the
    // secret drink's mark reads the same in both.
    EXPECT_EQ(g.Text("#barMarkText.text"), g.Message("isBought"));
    // Entry 1 stands for the ordinary meals, which can be bought again and so keep their button
    // and price.
    EXPECT_TRUE(g.Flag("#buyMeal1.enabled")) << "ordinary entries are never marked";
    EXPECT_TRUE(g.Flag("#mealPrice1.shown"));
  }
}

TEST(MealDrinksController, PriceTextsFollowTheLanguageAndOverwriteStrayWrites) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    // Each record carries its price text in both languages, and the language chosen at the start
    // decides which field is shown.
    const std::string field = std::string(language) == "ru" ? "costText" : "costTextEN";
    // Entry 3 is given a wrong text first, so the comparison below passes for it only if the frame
    // writes the prices again.
    g.Set("#mealPrice3.text", "stray");
    g.Ok("frames 1");
    const int64_t count = static_cast<int64_t>(g.Get("MealDrinksController.shopMealDrinks").size());
    // An empty catalogue would let the loop pass without checking anything. Twelve is the least
    // that reaches the bar at index 11.
    ASSERT_GE(count, 12);
    for (int64_t i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(g.Text("#mealPrice" + n + ".text"),
                g.Text("MealDrinksController.shopMealDrinks[" + n + "]." + field))
          << "entry " << i;
    }
  }
}

}  // namespace
