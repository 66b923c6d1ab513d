/*
 * Checks how catalogue entries change the hero: single effects picked by number, then the arrest
 * checks that follow a theft of food or medicine. Each case starts a fresh game, overwrites
 * entries of the meal or health catalogue, sets the money, respect or bars it needs, and calls a
 * Specifications method through the console. The outcome is read back from the game's fields and
 * status text, so the expected numbers come from the test rather than the scene's own prices and
 * odds. Where a check rolls, the roll is set before the call.
 */
#include <gtest/gtest.h>

#include "shops/ShopsGame.h"
#include "shops/Specifications.h"

namespace {

using shops::Json;
using shops::NoEffects;
using shops::ShopsGame;
using shops::With;

// The first argument picks the min and max fields instead of the fixed amount, the second adds or
// subtracts, and the third selects the target: 0 to 5 are health, satiety, mood, bottles, roubles
// and dollars. The last is the entry's index.
TEST(Specifications, OneEffectChangesOneTargetAndKeepsTheBarsWithinZeroAndOne) {
  // Fixed and random amounts differ, so a mix-up shows: a random loss of health gives 0.9 - 0.25 =
  // 0.65 where the fixed 0.3 would give 0.6, and random dollars give 10 + 2 = 12, not 19. The
  // entry's own switches stay false, so the sign comes from the arguments alone.
  const Json entry = With(NoEffects(), {{"health", 0.3},
                                        {"minHealth", 0.25},
                                        {"maxHealth", 0.25},
                                        {"satiety", 0.3},
                                        {"mood", 0.3},
                                        {"bottles", 7},
                                        {"money", 40},
                                        {"dollars", 9},
                                        {"minDollars", 2},
                                        {"maxDollars", 2}});
  struct Case {
    const char* what;
    const char* args;  // isRandom, isPlus, methods
    // Every case states all six targets, so an effect that also touches a second one fails.
    // Untouched targets keep 0.9, 0.2, 0.5, 0, 100 and 10.
    double health, satiety, mood;
    int64_t bottles, money, dollars;
  } cases[] = {
      {"0.3 onto 0.9 stops at 1", "[false, true, 0, 4]", 1.0, 0.2, 0.5, 0, 100, 10},
      {"0.3 off 0.2 stops at 0", "[false, false, 1, 4]", 0.9, 0.0, 0.5, 0, 100, 10},
      {"mood", "[false, true, 2, 4]", 0.9, 0.2, 0.8, 0, 100, 10},
      {"a random amount with equal ends is that amount", "[true, false, 0, 4]", 0.65, 0.2, 0.5, 0,
       100, 10},
      {"bottles may go below zero", "[false, false, 3, 4]", 0.9, 0.2, 0.5, -7, 100, 10},
      {"roubles", "[false, false, 4, 4]", 0.9, 0.2, 0.5, 0, 60, 10},
      {"dollars, random", "[true, true, 5, 4]", 0.9, 0.2, 0.5, 0, 100, 12},
      {"a target outside the list", "[false, true, 7, 4]", 0.9, 0.2, 0.5, 0, 100, 10},
      {"a negative target", "[false, true, -1, 4]", 0.9, 0.2, 0.5, 0, 100, 10},
      {"an entry outside the catalogue", "[false, true, 0, 99]", 0.9, 0.2, 0.5, 0, 100, 10},
      {"a negative entry", "[false, true, 0, -1]", 0.9, 0.2, 0.5, 0, 100, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("MealDrinksController.shopMealDrinks[4]", entry);
    g.Vitals(0.9, 0.2, 0.5);
    g.Set("GameController.MoneyValue", 100);
    g.Set("GameController.DollarsValue", 10);
    EXPECT_EQ(g.Call(std::string("Specifications.choose ") + c.args), "ok");
    // Compared in float precision, because a sum such as 0.5 + 0.3 need not equal the double 0.8
    // exactly.
    EXPECT_FLOAT_EQ(g.Health(), static_cast<float>(c.health));
    EXPECT_FLOAT_EQ(g.Satiety(), static_cast<float>(c.satiety));
    EXPECT_FLOAT_EQ(g.Mood(), static_cast<float>(c.mood));
    EXPECT_EQ(g.Bottles(), c.bottles);
    EXPECT_EQ(g.Money(), c.money);
    EXPECT_EQ(g.Dollars(), c.dollars);
    EXPECT_EQ(g.Status(), "") << "an effect shows nothing";
  }
}

TEST(Specifications, TheHealthCatalogueHasItsOwnEntries) {
  ShopsGame g;
  // Entry 1 exists in both catalogues with different health amounts: 0.5 + 0.2 = 0.7 shows that
  // the health one was read, while the meal one would give 0.9.
  g.Set("HealthController.shopHealth[1]", With(NoEffects(), {{"health", 0.2}, {"bottles", 3}}));
  g.Set("MealDrinksController.shopMealDrinks[1]", With(NoEffects(), {{"health", 0.4}}));
  EXPECT_EQ(g.Call("Specifications.chooseHealth [false, true, 0, 1]"), "ok");
  EXPECT_EQ(g.Call("Specifications.chooseHealth [false, true, 3, 1]"), "ok");
  EXPECT_FLOAT_EQ(g.Health(), 0.7f);
  EXPECT_EQ(g.Bottles(), 3);
}

// The arrest check after a food theft, with the odds of meal entry 1.
TEST(Specifications, TheFoodArrestFinesAQuarterOfTheMoneyWhenTheRollIsAtMostTheOdds) {
  // The fine is a quarter of the money cut toward zero: 100 gives 25, 10 gives 2, 3 gives 0, and
  // -10 gives -2, which leaves -10 + 2 = -8. Respect 99 and a negative entry end in the same
  // message.
  struct Case {
    const char* what;
    int32_t index, respect, odds;
    int64_t money;
    const char* roll;  // "" when no roll may happen
    int64_t moneyAfter;
    const char* status;  // "fine" ("- q " + currency), "escape", "respect"
    int64_t fine;
  } cases[] = {
      {"respect 99: no roll, no fine", 1, 99, 99, 100, "", 100, "respect", 0},
      {"a negative entry", -1, 500, 99, 100, "", 100, "respect", 0},
      {"odds 0 never fine", 1, 100, 0, 100, "1", 100, "escape", 0},
      {"odds 99 always fine", 1, 100, 99, 100, "99", 75, "fine", 25},
      {"a roll equal to the odds fines", 1, 100, 50, 100, "50", 75, "fine", 25},
      {"a roll above the odds escapes", 1, 100, 50, 100, "51", 100, "escape", 0},
      {"money 10: the fine is 2", 1, 100, 99, 10, "7", 8, "fine", 2},
      {"money 3: the fine is 0", 1, 100, 99, 3, "7", 3, "fine", 0},
      {"a debt shrinks by its quarter", 1, 100, 99, -10, "7", -8, "fine", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("MealDrinksController.shopMealDrinks[1].arrest", c.odds);
    g.Set("GameController.RespectValue", c.respect);
    g.Set("GameController.MoneyValue", c.money);
    if (*c.roll) g.Draws(c.roll);
    g.Cmd("log");
    EXPECT_EQ(g.Call("Specifications.arrest " + std::to_string(c.index)), "ok");
    EXPECT_EQ(g.Money(), c.moneyAfter);
    const std::string status = c.status;
    // The amount is joined on unchanged, so a zero fine still reads "- 0 " and the debt case reads
    // "- -2 ".
    EXPECT_EQ(g.Status(), status == "fine"     ? "- " + std::to_string(c.fine) + " " + g.Rub()
                          : status == "escape" ? g.Message("StoleEat")
                                               : g.Message("RespectHavent"));
    // Only this second reading of the log is searched: it must name the arrest exactly when the
    // case supplies a roll.
    const std::string log = g.Cmd("log");
    EXPECT_EQ(log.find("Арест") != std::string::npos, *c.roll != '\0') << log;
  }
}

TEST(Specifications, ChooseWithTheArrestTargetRunsTheCheckWhateverItsSwitches) {
  ShopsGame g;
  // Target 6 is the arrest check. Odds 99 against a roll of 1 take a quarter of 40, so 10 goes and
  // 30 is left.
  g.Set("MealDrinksController.shopMealDrinks[2].arrest", 99);
  g.Set("GameController.RespectValue", 100);
  g.Set("GameController.MoneyValue", 40);
  g.Draws("1");
  EXPECT_EQ(g.Call("Specifications.choose [false, false, 6, 2]"), "ok");
  EXPECT_EQ(g.Money(), 30);
  EXPECT_EQ(g.Status(), "- 10 " + g.Rub());
}

// The arrest check after a medicine theft, with the odds of health entry 3: no respect needed,
// and a roll at or above the odds fines.
TEST(Specifications, TheMedicineArrestFinesWhenTheRollIsAtLeastTheOddsAndAlwaysMarksTheSteal) {
  // The comparison runs opposite to the food check: with odds 50, a roll of 49 escapes and 50
  // fines, so higher odds here mean fewer fines.
  struct Case {
    const char* what;
    int32_t index, odds;
    const char* roll;
    bool fined;
    bool marked;
  } cases[] = {
      {"odds 1 always fine", 3, 1, "1", true, true},
      {"odds 0 always fine", 3, 0, "1", true, true},
      {"odds 100 never fine, and still mark", 3, 100, "99", false, true},
      {"a roll equal to the odds fines", 3, 50, "50", true, true},
      {"a roll below the odds escapes", 3, 50, "49", false, true},
      {"a negative entry does nothing at all", -1, 1, "", false, false},
      {"an entry outside the catalogue does nothing at all", 99, 1, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("HealthController.shopHealth[3].arrest", c.odds);
    // Zero respect would end the food check before its roll; here it must change nothing.
    g.Set("GameController.RespectValue", 0);
    g.Set("GameController.MoneyValue", 100);
    if (*c.roll) g.Draws(c.roll);
    EXPECT_EQ(g.Call("Specifications.arrestHealth " + std::to_string(c.index)), "ok");
    EXPECT_EQ(g.Money(), c.fined ? 75 : 100);
    EXPECT_EQ(g.Status(), c.fined ? "- 25 " + g.Rub() : "") << "an escape shows nothing";
    // The mark is expected after an escape as well as after a fine; an index without an entry
    // leaves it unset.
    EXPECT_EQ(g.Flag("ArrestButton.HealthArrestButton"), c.marked);
  }
}

}  // namespace
