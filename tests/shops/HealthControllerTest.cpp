/*
 * Runs the health shop in a whole game driven through ShopsGame: a rouble purchase, the gym and
 * trainer subscriptions, the run, the theft of medicine and the marks on the panel. A test usually
 * rewrites one catalogue entry or sets the balances, makes a call by name, and compares money,
 * vitals, day quarters and status. Random results are queued with Draws before the call, in the
 * order in which the code takes them. Entries are addressed by fixed index: 2 is the run, 3 the
 * theft, 6 the gym and 7 the trainer.
 */
#include <gtest/gtest.h>

#include "shops/HealthController.h"
#include "shops/ShopsGame.h"

namespace {

using shops::Json;
using shops::NoEffects;
using shops::ShopsGame;
using shops::With;

TEST(HealthController, APurchaseInRoublesLeavesTheDollarsAlone) {
  struct Case {
    const char* what;
    int32_t cost;
    int64_t money;
    bool bought;
  } cases[] = {
      {"money equal to the price", 90, 90, true},
      {"one rouble short", 90, 89, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    // The dollar fields are filled in on purpose: this entry must ignore them, even with 1000
    // dollars at hand. NoEffects gives the starting values, so the health change comes from the
    // 0.25 set here alone, taking 0.5 to 0.75.
    g.Set("HealthController.shopHealth[1]", With(NoEffects(), {{"cost", c.cost},
                                                               {"health", 0.25},
                                                               {"HealthPlus", true},
                                                               {"costDollar", 5},
                                                               {"ifPriceDollar", true}}));
    g.Set("GameController.MoneyValue", c.money);
    g.Set("GameController.DollarsValue", 1000);
    g.Ok("call HealthController.BuyBttn 1");
    EXPECT_EQ(g.Dollars(), 1000);
    EXPECT_EQ(g.Money(), c.bought ? 0 : c.money);
    EXPECT_FLOAT_EQ(g.Health(), c.bought ? 0.75f : 0.5f);
    EXPECT_EQ(g.DayPart(), c.bought ? 1 : 0);
    EXPECT_EQ(g.Status(), c.bought ? "- 90" + g.Rub() : g.Message("HaventEnoughMoney"));
  }
}

// The dollars must exceed the price, so 51 buys at 50 and 50 does not, unlike the rouble test,
// where equal is enough. The quarters come from two separate conditions: one for the subscription
// being bought and one for the roubles covering cost. Hence 2 when both hold, and 1 for 10 roubles
// against a cost of 30 or for a refused purchase.
TEST(HealthController, TheGymAndTheTrainerAreBoughtWithDollarsAndThenChargeADailyFee) {
  struct Case {
    const char* what;
    int index;
    int32_t cost, costDollar;
    bool ifPriceDollar;
    int64_t money, dollars;
    bool bought;
    int64_t dayParts;
    // With ifPriceDollar set, a purchase replaces the rouble cost of 30 by the dollar price of 50,
    // and later fees use that. Without it, or without a purchase, the 30 stays.
    int32_t fee;  // the daily fee after the purchase
  } cases[] = {
      {"the gym: its dollar price becomes the fee", 6, 30, 50, true, 100, 51, true, 2, 50},
      {"dollars equal to the price are not enough", 6, 30, 50, true, 100, 50, false, 1, 30},
      {"without the dollar message the fee stays", 6, 30, 50, false, 100, 51, true, 2, 30},
      {"too few roubles: one quarter only", 6, 30, 50, true, 10, 51, true, 1, 50},
      {"the personal trainer", 7, 150, 200, true, 150, 201, true, 2, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    const std::string entry = "HealthController.shopHealth[" + std::to_string(c.index) + "]";
    g.Set(entry, {{"cost", c.cost},
                  {"costDollar", c.costDollar},
                  {"ifPriceDollar", c.ifPriceDollar},
                  {"health", 0.1},
                  {"satiety", 0.2},
                  {"mood", 0.05}});
    g.Set("GameController.MoneyValue", c.money);
    g.Set("GameController.DollarsValue", c.dollars);
    g.Ok("call HealthController.BuyBttn " + std::to_string(c.index));
    const bool gym = c.index == 6;
    EXPECT_EQ(g.Flag(gym ? "ThingsController.Gym" : "ThingsController.PersonTrainer"), c.bought);
    EXPECT_EQ(g.Dollars(), c.bought ? c.dollars - c.costDollar : c.dollars);
    EXPECT_EQ(g.Money(), c.money) << "the subscription itself costs no roubles";
    EXPECT_EQ(g.DayPart(), c.dayParts);
    // The dollar message wins over the shortage of roubles: in the fourth row 10 is less than 30,
    // yet "- 50" is shown. A purchase without the dollar message, or a refusal with enough
    // roubles, leaves the status empty.
    const std::string expected = c.bought && c.ifPriceDollar
                                     ? "- " + std::to_string(c.costDollar) + g.Dollar()
                                 : c.money < c.cost ? g.Message("HaventEnoughMoney")
                                                    : std::string();
    EXPECT_EQ(g.Status(), expected);

    // The upkeep: the fee whatever the balance, health and mood up, satiety down.
    g.Set("GameController.MoneyValue", 0);
    g.Vitals(0.5, 0.5, 0.5);
    g.Ok(std::string("call HealthController.") + (gym ? "BuyGym 6" : "BuyPersonTrainer 7"));
    if (c.bought) {
      EXPECT_EQ(g.Money(), -c.fee);
      EXPECT_FLOAT_EQ(g.Health(), 0.6f);
      EXPECT_FLOAT_EQ(g.Satiety(), 0.3f);
      EXPECT_FLOAT_EQ(g.Mood(), 0.55f);
      EXPECT_EQ(g.Status(), "- " + std::to_string(c.fee) + g.Rub());
    } else {
      // Calling the upkeep without a subscription must charge nothing and change no health.
      EXPECT_EQ(g.Money(), 0);
      EXPECT_FLOAT_EQ(g.Health(), 0.5f);
    }
  }
}

TEST(HealthController, TheFourthQuarterOfADayChargesTheFeesInsideTheCall) {
  ShopsGame g;
  g.Set("HealthController.shopHealth[6]", {{"cost", 30}});
  g.Set("HealthController.shopHealth[7]", {{"cost", 150}});
  // The flags are set directly, which skips the purchase and its change of cost, so the fees stay
  // 30 and 150.
  g.Set("HealthController.isGymPurchased", true);
  g.Set("HealthController.isPersonTrainerPurchased", true);
  g.Set("GameController.MoneyValue", 500);
  // No frame runs between the calls or after them, so the fees must be charged by the fourth call
  // itself: 500 - 30 - 150 = 320.
  for (int i = 0; i < 4; ++i) g.Ok("call GameController.DayLive 1");
  EXPECT_EQ(g.Money(), 320);
  EXPECT_EQ(g.Status(), "- 150" + g.Rub()) << "the trainer comes after the gym";
}

TEST(HealthController, ABoughtSubscriptionKeepsWorkingAfterTheGameIsReloaded) {
  ShopsGame g;
  g.Set("GameController.DollarsValue", 100000);
  g.Ok("call HealthController.BuyBttn 6");
  g.Ok("call HealthController.BuyBttn 7");
  ASSERT_TRUE(g.Flag("ThingsController.Gym"));
  ASSERT_TRUE(g.Flag("ThingsController.PersonTrainer"));
  g.Ok("call GameController.mainMenu");
  // The frames let the change of scene finish before the next call by name, and again after
  // ContinueGame.
  g.Ok("frames 2");
  g.Ok("call MenuController.ContinueGame");
  g.Ok("frames 2");
  ASSERT_EQ(g.Cmd("scene"), "\"GameScene\"");
  // The controller's own flags must be restored as well as the possessions, since the upkeep
  // depends on them.
  EXPECT_TRUE(g.Flag("HealthController.isGymPurchased"));
  EXPECT_TRUE(g.Flag("HealthController.isPersonTrainerPurchased"));
  const int64_t money = g.Money();
  // Read after the reload, because the purchase may have replaced the cost and the fee must match
  // the value now in force.
  const int64_t fee = g.Int("HealthController.shopHealth[6].cost");
  g.Ok("call HealthController.BuyGym 6");
  EXPECT_EQ(g.Money(), money - fee);
}

TEST(HealthController, ARunNeedsTheRunEntryAndSneakers) {
  const Json run = With(NoEffects(), {{"isSneakers", true},
                                      {"health", 0.9},  // never used: a run is always random
                                      {"HealthPlus", true},
                                      {"minHealth", 0.02},
                                      {"maxHealth", 0.06},
                                      {"SatietyPlus", false},
                                      {"minSatiety", 0.03},
                                      {"maxSatiety", 0.06},
                                      {"MoodPlus", true},
                                      {"minMood", 0.03},
                                      {"maxMood", 0.08}});
  struct Case {
    const char* what;
    bool isSneakers, sneakers;
    // The name is looked up in the game's messages, so its spelling has to match the field there
    // exactly.
    const char* status;  // a message field, or "" for none
    bool ran;
  } cases[] = {
      {"not the run entry", false, true, "", false},
      {"no sneakers", true, false, "Sneekers", false},
      {"a run", true, true, "YouRan", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("HealthController.shopHealth[2]", With(run, {{"isSneakers", c.isSneakers}}));
    g.Own("Sneakers", c.sneakers);
    // Taken in the order health, satiety, mood. The Plus switches set the direction: 0.5 + 0.06,
    // 0.5 - 0.03 and 0.5 + 0.05. The refused cases queue the same draws but must leave the vitals
    // at 0.5.
    g.Draws("0.06 0.03 0.05");
    g.Ok("call HealthController.BuyRunDistance 2");
    EXPECT_EQ(g.Status(), *c.status ? g.Message(c.status) : "");
    EXPECT_FLOAT_EQ(g.Health(), c.ran ? 0.56f : 0.5f);
    EXPECT_FLOAT_EQ(g.Satiety(), c.ran ? 0.47f : 0.5f);
    EXPECT_FLOAT_EQ(g.Mood(), c.ran ? 0.55f : 0.5f);
    EXPECT_EQ(g.DayPart(), 0) << "a run takes no time";
    EXPECT_EQ(g.Money(), 0);
  }
}

// A theft needs 100 respect and odds above 0. The arrest roll is compared with the odds: against
// 60, a roll of 59 escapes and 60 is fined, taking 100 roubles to 75. The amulet writes 30 into
// the entry before the odds are tested, which is why the last row can steal although it starts at
// 0, and why a roll of 30 is caught.
TEST(HealthController, TheftOfMedicineMayHarmAndTheStealControlRollsOnlyAfterATheft) {
  struct Case {
    const char* what;
    int32_t respect, odds;
    bool amulet;
    const char* draws;  // theft: health, bottles; then the arrest roll
    bool stolen;
    double health;
    int64_t bottles, money;
  } cases[] = {
      {"respect 99: refused, no roll", 99, 60, false, "", false, 0.5, 0, 100},
      {"odds 0: refused", 100, 0, false, "", false, 0.5, 0, 100},
      {"a theft that harms, then an escape", 100, 60, false, "-0.1 -5 59", true, 0.4, -5, 100},
      {"a theft that heals, then the fine", 100, 60, false, "0.25 4 60", true, 0.75, 4, 75},
      {"the amulet sets the odds to 30", 100, 0, true, "0 0 30", true, 0.5, 0, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("HealthController.shopHealth[3].arrest", c.odds);
    g.Set("GameController.RespectValue", c.respect);
    g.Set("GameController.MoneyValue", 100);
    g.Own("Amulet", c.amulet);
    // Refused cases queue nothing, as they must end before the first roll.
    if (*c.draws) g.Draws(c.draws);
    g.Ok("call GameController.panelHealthOpenClick");
    EXPECT_EQ(g.Press("#stealMedicine"), "ok");
    if (c.amulet) {
      EXPECT_EQ(g.Int("HealthController.shopHealth[3].arrest"), 30);
    }
    EXPECT_FLOAT_EQ(g.Health(), static_cast<float>(c.health));
    // Satiety and mood fall by fixed amounts in any theft, while health and bottles come from the
    // draws. Bottles have no floor at zero: 0 - 5 is kept as -5.
    EXPECT_FLOAT_EQ(g.Satiety(), c.stolen ? 0.35f : 0.5f);
    EXPECT_FLOAT_EQ(g.Mood(), c.stolen ? 0.45f : 0.5f);
    EXPECT_EQ(g.Bottles(), c.bottles);
    EXPECT_EQ(g.Money(), c.money);
    EXPECT_EQ(g.DayPart(), 0);
    // The arrest button's flag follows the theft and not the roll, so it is set after an escape
    // too.
    EXPECT_EQ(g.Flag("ArrestButton.HealthArrestButton"), c.stolen);
    // The fine puts a space between the amount and the currency text, unlike the purchase messages
    // above, so the two formats cannot share one expectation.
    const std::string expected = !c.stolen       ? g.Message("RespectHavent") + " 100"
                                 : c.money < 100 ? "- 25 " + g.Rub()
                                                 : std::string();
    EXPECT_EQ(g.Status(), expected);
  }
}

TEST(HealthController, MarksAndPricesFollowThePossessionsAndTheLanguage) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    // Owning the trainer but not the gym shows both states in a single frame.
    g.Own("PersonTrainer");
    g.Ok("frames 1");
    EXPECT_TRUE(g.Flag("#buyHealth6.enabled"));
    EXPECT_TRUE(g.Flag("#healthPrice6.shown"));
    EXPECT_FALSE(g.Flag("#gymMark.shown"));
    // The mark's text is filled in even while the mark is hidden, so it is ready when the mark
    // appears.
    EXPECT_EQ(g.Text("#gymMarkText.text"), g.Message("isBought"));
    EXPECT_FALSE(g.Flag("#buyHealth7.enabled"));
    EXPECT_FALSE(g.Flag("#healthPrice7.shown"));
    EXPECT_TRUE(g.Flag("#personTrainerMark.shown"));
    EXPECT_EQ(g.Text("#personTrainerMarkText.text"), g.Message("isBought"));
    // The language selects the catalogue field, and the shown price must equal that field's text
    // exactly.
    const std::string field = std::string(language) == "ru" ? "costText" : "costTextEN";
    for (int i : {0, 6, 9})
      EXPECT_EQ(g.Text("#healthPrice" + std::to_string(i) + ".text"),
                g.Text("HealthController.shopHealth[" + std::to_string(i) + "]." + field));
  }
}

}  // namespace
