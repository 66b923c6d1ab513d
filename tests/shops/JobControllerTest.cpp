/*
 * Tests how a work shift is settled: who may take it, what it pays and costs, how much time passes
 * and when an arrest check follows. Each case builds its own ShopsGame, writes kJob with a few
 * changes over a catalogue entry, calls a handler by console command and reads the balances and
 * the visible message back. kJob's ranges have equal ends, so results are exact without control of
 * the random draws. Where a range or a roll matters, the values are queued before the call, in the
 * order the shift uses them: health, satiety, mood, bottles, roubles, dollars, then the arrest
 * roll.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shops/JobController.h"
#include "shops/ShopsGame.h"

namespace {

using shops::Json;
using shops::ShopsGame;
using shops::With;

// A job with fixed pay of 40 roubles, 2 bottles and 1 dollar, and known losses.
const Json kJob = {
    {"name", "Test job"}, {"bomjActive", true},  {"workActive", false}, {"minHealth", 0.05},
    {"maxHealth", 0.05},  {"minSatiety", 0.1},   {"maxSatiety", 0.1},   {"minMood", 0.02},
    {"maxMood", 0.02},    {"BottlesPlus", true}, {"minBottle", 2},      {"maxBottle", 2},
    {"MoneyPlus", true},  {"minMoney", 40},      {"maxMoney", 40},      {"DollarPlus", true},
    {"minDollars", 1},    {"maxDollars", 1},     {"arrest", 0},         {"respect", 0}};

void ExpectShift(ShopsGame& g, int64_t money, int64_t bottles, int64_t dollars) {
  EXPECT_EQ(g.Text("GameController.JobValue"), "Test job");
  EXPECT_FLOAT_EQ(g.Health(), 0.45f);
  EXPECT_FLOAT_EQ(g.Satiety(), 0.4f);
  EXPECT_FLOAT_EQ(g.Mood(), 0.48f);
  EXPECT_EQ(g.Money(), money);
  EXPECT_EQ(g.Bottles(), bottles);
  EXPECT_EQ(g.Dollars(), dollars);
  EXPECT_EQ(g.DayPart(), 1);
}

// Expects a game whose money was left at zero. The empty JobValue matters as much as the balances:
// a refused job must not leave its name behind as the current one.
void ExpectNoShift(ShopsGame& g) {
  EXPECT_EQ(g.Text("GameController.JobValue"), "");
  EXPECT_FLOAT_EQ(g.Health(), 0.5f);
  EXPECT_EQ(g.Money(), 0);
  EXPECT_EQ(g.DayPart(), 0);
}

// The second case turns the three Plus switches off, so the same amounts are taken and the
// balances go below zero, to −40, −2 and −1. The losses of health, satiety and mood are the same
// in both worked cases, because those switches touch only the pay.
TEST(JobController, AShiftPaysWithinTheRangesAndAlwaysReportsWithAPlus) {
  struct Case {
    const char* what;
    Json changes;
    bool worked;
    int64_t money, bottles, dollars;
  } cases[] = {
      {"a job for everybody", Json::object(), true, 40, 2, 1},
      {"a job that costs: the slip still reads +",
       {{"MoneyPlus", false}, {"BottlesPlus", false}, {"DollarPlus", false}},
       true,
       -40,
       -2,
       -1},
      {"not open to everybody: nothing at all", {{"bomjActive", false}}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("JobController.shopJob[0]", With(kJob, c.changes));
    g.Ok("call JobController.BuyBttn 0");
    if (c.worked) {
      ExpectShift(g, c.money, c.bottles, c.dollars);
      // One expected text serves both worked cases: the slip shows the size of the amount, 40,
      // behind a plus even when 40 was taken.
      EXPECT_EQ(g.Status(), "+40" + g.Rub());
    } else {
      ExpectNoShift(g);
      EXPECT_EQ(g.Status(), "");
    }
  }
}

// The fifth queued value is the roubles, here first the top of the range and then the bottom. The
// second shift adds to the first, so 20 + 10 gives 30; a range that left out either end could not
// give both results.
TEST(JobController, BothEndsOfAPayRangeCanBeDrawn) {
  ShopsGame g;
  g.Set("JobController.shopJob[0]", With(kJob, {{"minMoney", 10}, {"maxMoney", 20}}));
  g.Draws("0.05 0.1 0.02 2 20 1");
  g.Ok("call JobController.BuyBttn 0");
  EXPECT_EQ(g.Money(), 20);
  g.Draws("0.05 0.1 0.02 2 10 1");
  g.Ok("call JobController.BuyBttn 0");
  EXPECT_EQ(g.Money(), 30);
}

// The possessions come in three kinds, checked as education, then transport, then home, and a
// later refusal overwrites an earlier one. Owning nothing for handler 1 thus shows "Sneekers" and
// not "LearnNumbers". Several rows own a near miss, such as a box in place of a flat or a Lada in
// place of a Maybach, to show that one possession does not stand in for another of its kind.
TEST(JobController, NumberedJobsWorkOnlyWithTheirRequirements) {
  struct Case {
    int handler;
    std::vector<const char*> owned;
    const char* refusal;  // the message left visible, or "" when the shift is worked
  } cases[] = {
      {1, {"Nums", "Sneakers"}, ""},
      {1, {"Nums"}, "Sneekers"},
      {1, {"Sneakers"}, "LearnNumbers"},
      {1, {}, "Sneekers"},  // the transport comes after the education
      {2, {"Nums", "Sneakers"}, ""},
      {2, {"Sneakers"}, "LearnNumbers"},
      {3, {"School", "Bike", "Tent"}, ""},
      {3, {"School", "Bike"}, "BuyTent"},
      {3, {"Bike", "Tent"}, "FinishSchool"},
      {3, {"School", "Tent"}, "BuyBike"},
      {4, {"DriverLicense", "LadaCar", "Tent"}, ""},
      {4, {"LadaCar", "Tent"}, "BuyDriverLicense"},
      {4, {"DriverLicense", "Tent"}, "BuyCar"},
      {5, {"PTY", "LadaCar", "Flat"}, ""},
      {5, {"PTY", "LadaCar", "FlatRent"}, ""},  // a rented flat is a home too
      {5, {"PTY", "LadaCar", "Box"}, "BuyApartment"},
      {5, {"LadaCar", "Flat"}, "FinishPTY"},
      {6, {"MGY", "LadaCar", "FlatRent"}, ""},
      {6, {"LadaCar", "Flat"}, "FinishMGY"},
      {7, {"MGY", "LadaCar", "Flat"}, ""},
      {7, {"MGY", "Flat"}, "BuyCar"},
      {8, {"Ocsford", "MayBachCar", "FlatRent"}, ""},
      {8, {"Ocsford", "LadaCar", "Flat"}, "BuyMayBach"},
      {8, {"MGY", "MayBachCar", "Flat"}, "FinishOxford"},
      {9, {"Ocsford", "MayBachCar", "Cottage"}, ""},
      {9, {"Ocsford", "MayBachCar", "Flat"}, "BuyCottage"},
      {10, {"Ocsford", "MayBachCar", "Office"}, ""},
      {10, {"Ocsford", "MayBachCar", "Cottage"}, "BuyOffice"},
      {11, {"Ocsford", "Helicopter", "Office"}, ""},
      {11, {"Ocsford", "MayBachCar", "Office"}, "BuyHelicopter"},
      {12, {"Ocsford", "Yacht", "Office"}, ""},
      {12, {"Ocsford", "Helicopter", "Office"}, "BuyYacht"},
      {12, {"Yacht"}, "BuyOffice"},  // the home comes last
  };
  for (const Case& c : cases) {
    std::string owned;
    for (const char* f : c.owned) owned += std::string(f) + " ";
    SCOPED_TRACE("BuyBttn" + std::to_string(c.handler) + " owning " + owned);
    ShopsGame g;
    // bomjActive is off for every row, so a worked shift also shows that the numbered handlers do
    // not depend on the switch that BuyBttn obeys.
    g.Set("JobController.shopJob[4]", With(kJob, {{"bomjActive", false}}));
    for (const char* f : c.owned) g.Own(f);
    // The number in the handler's name chooses the requirements, while the argument chooses the
    // entry that pays. Entry 4 is used throughout, so the rows differ only in what is required and
    // owned.
    g.Ok("call JobController.BuyBttn" + std::to_string(c.handler) + " 4");
    if (*c.refusal) {
      ExpectNoShift(g);
      EXPECT_EQ(g.Status(), g.Message(c.refusal));
    } else {
      ExpectShift(g, 40, 2, 1);
      EXPECT_EQ(g.Status(), "+40" + g.Rub());
    }
  }
}

// TextDraw takes requirement codes instead of a handler number. Respect is looked at first, and a
// missing possession then replaces its message: with respect 0 and transport code 4, "BuyMayBach"
// is what stays. Respect equal to the job's 300 is enough, and an index outside the catalogue
// shows nothing.
TEST(JobController, TheRefusalTextShowsEachDueMessageAndLeavesTheLastOne) {
  struct Case {
    const char* what;
    int32_t respect;
    const char* args;  // index, education, transport, property
    std::vector<const char*> owned;
    const char* status;  // a message field; "respect" for RespectHavent + the job's respect
  } cases[] = {
      {"respect below the job's", 299, "[4, 0, 0, 0]", {}, "respect"},
      {"respect equal to the job's", 300, "[4, 0, 0, 0]", {}, ""},
      {"the transport replaces the respect", 0, "[4, 0, 4, 0]", {}, "BuyMayBach"},
      {"codes outside the tables ask for nothing", 0, "[4, 7, 7, 6]", {}, "respect"},
      {"a rented flat is a home", 500, "[4, 0, 0, 3]", {"FlatRent"}, ""},
      {"a box", 500, "[4, 0, 0, 1]", {}, "BuyBox"},
      {"an unknown job", 0, "[99, 1, 1, 1]", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("JobController.shopJob[4]", With(kJob, {{"respect", 300}}));
    g.Set("GameController.RespectValue", c.respect);
    for (const char* f : c.owned) g.Own(f);
    g.Ok(std::string("call JobController.TextDraw ") + c.args);
    const std::string status = c.status;
    // The job's own respect follows the message with no space between, unlike the " 100" that a
    // refused theft appends.
    EXPECT_EQ(g.Status(), status == "respect" ? g.Message("RespectHavent") + "300"
                          : status.empty()    ? std::string()
                                              : g.Message(c.status));
    // Drawing the text is not a shift, so no time passes even when nothing is refused.
    EXPECT_EQ(g.DayPart(), 0);
  }
}

TEST(JobController, TheQuarterDayPassesAfterAStreetShiftAndBeforeAnyOther) {
  // The fourth quarter ends the day and the gym's fee is shown inside DayLive: what stays visible
  // tells which came last.
  for (const bool street : {true, false}) {
    SCOPED_TRACE(street ? "BuyBttn" : "BuyBttn1");
    ShopsGame g;
    g.Set("JobController.shopJob[0]", kJob);
    g.Set("HealthController.shopHealth[6].cost", 30);
    g.Set("HealthController.isGymPurchased", true);
    g.Own("Nums");
    g.Own("Sneakers");
    // Day part 3 is the last quarter, so the single quarter of this shift ends the day and brings
    // the gym's fee.
    g.Set("GameController._dayPart", 3);
    g.Ok(street ? "call JobController.BuyBttn 0" : "call JobController.BuyBttn1 0");
    EXPECT_EQ(g.Day(), 1);
    // 40 earned less the 30 fee is 10 in either order, so the balance cannot tell the two apart;
    // only the message left visible can.
    EXPECT_EQ(g.Money(), 10);
    EXPECT_EQ(g.Status(), street ? "- 30" + g.Rub() : "+40" + g.Rub());
  }
}

// The fourth quarter turns the day and sets the day part back to 0. The balance is exactly 4 × 40,
// so no day-end charge falls on a game that owns nothing.
TEST(JobController, FourShiftsMakeADay) {
  ShopsGame g;
  g.Set("JobController.shopJob[0]", kJob);
  for (int i = 0; i < 4; ++i) g.Ok("call JobController.BuyBttn 0");
  EXPECT_EQ(g.Day(), 1);
  EXPECT_EQ(g.DayPart(), 0);
  EXPECT_EQ(g.Money(), 160);
}

// The check needs respect of at least 100 and odds above zero. A roll up to and including the odds
// is a fine, so 50 against 50 is caught and 50 against 1 escapes. The pay comes first in every
// case: even the fined worker receives 400 and then loses 100 of it.
TEST(JobController, ARiskyShiftIsJudgedByTheJobsOwnOdds) {
  struct Case {
    const char* what;
    int32_t jobOdds, mealOdds, respect;
    const char* roll;
    const char* status;  // "fine", "escape", "respect", "pay"
  } cases[] = {
      {"sure arrest, whatever the meal at the same position", 99, 0, 100, "99", "fine"},
      {"a roll above the job's odds", 1, 99, 100, "50", "escape"},
      {"a roll equal to the job's odds", 50, 0, 100, "50", "fine"},
      {"too little respect for the check", 99, 99, 99, "", "respect"},
      {"a safe job makes no check", 0, 99, 100, "", "pay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("JobController.shopJob[4]",
          With(kJob, {{"arrest", c.jobOdds}, {"minMoney", 400}, {"maxMoney", 400}}));
    // The meal at the same index gets opposite odds, so reading the wrong catalogue would turn the
    // result round.
    g.Set("MealDrinksController.shopMealDrinks[4].arrest", c.mealOdds);
    g.Set("GameController.RespectValue", c.respect);
    // The roll is the seventh value, after the six of the shift. Rows without a roll queue
    // nothing, since the equal ends of the ranges already fix the pay at 400.
    if (*c.roll) g.Draws(std::string("0.05 0.1 0.02 2 400 1 ") + c.roll);
    g.Ok("call JobController.BuyBttn 4");
    const std::string status = c.status;
    EXPECT_EQ(g.Money(), status == "fine" ? 300 : 400);
    EXPECT_EQ(g.Status(), status == "fine"      ? "- 100 " + g.Rub()
                          : status == "escape"  ? g.Message("StoleEat")
                          : status == "respect" ? g.Message("RespectHavent")
                                                : "+400" + g.Rub());
  }
}

}  // namespace
