/*
 * Checks buying the six businesses and the incomes they bring, from the panel's buttons through to
 * the calendar that pays. A purchase takes the price, records a possession in ThingsController and
 * turns on an income switch in BusinessController; the end of a day or month then pays bottles or
 * roubles while that switch is on. Prices and incomes are mostly read from the game's own entries,
 * so the tests hold the rules and not particular amounts. Each case starts a fresh ShopsGame, so
 * no balance or possession carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shops/BusinessController.h"
#include "shops/ShopsGame.h"
#include "shops/ShopsPanel.h"

namespace {

using shops::Json;
using shops::ShopsGame;

// Builds the path of one entry, to which callers add a field: Entry(3) + ".cost" reads
// "BusinessController.shopBusiness[3].cost".
std::string Entry(int i) { return "BusinessController.shopBusiness[" + std::to_string(i) + "]"; }

// The six businesses at their fixed places.
struct Business {
  const char* grant;       // of the entry
  const char* possession;  // of the registry
  const char* incomeSwitch;
  const char* income;  // the operation the calendar calls
  bool daily;          // bottles every day, else roubles every month
  const char* logLine;
};
// The order matters: a row's position is also its index in shopBusiness, its button number and its
// row in the panel. The tests further rely on 0 and 1 paying bottles and on 2 and 4 being the
// lettings. Spellings differ between columns, as in CreateStartup and CreateStartUP, and each must
// match the field or operation it names.
const Business kBusinesses[] = {
    {"OlderBomj", "OldBomj", "isOlderBomjPurchased", "BuyOlderBomj", true,
     "Старший бомж is Active"},
    {"BottleCollect", "BottleCollect", "isBottleCollectPurchased", "BuyCollectBottle", true,
     "Сбор бутылок is Active"},
    {"PassFlat", "PassFlat", "isPassFlatPurchased", "BuyPassFlat", false,
     "Сдать квартиру is Active"},
    {"CreateBand", "CreateBand", "isCreateBandPurchased", "BuyCreateBand", false,
     "Создать банду is Active"},
    {"PassOffice", "PassOffice", "isPassOfficePurchased", "BuyPassOffice", false,
     "Сдать офис is Active"},
    {"CreateStartup", "CreateStartUP", "isCreateStartupPurchased", "BuyCreateStartUP", false,
     "Создать стартап is Active"},
};

// Ends the current day (daily incomes) or month (monthly incomes) the way the calendar does.
void EndDay(ShopsGame& g) {
  // Part 3 is the last of the day's four, so a single DayLive step crosses into the next day. The
  // random source has to be set before that step.
  g.Set("GameController._dayPart", 3);
  g.Ok("rng fresh 0");  // no magic shop today
  g.Ok("call GameController.DayLive 1");
}
// The month turns over in the frame update, so setting day 30 and running one frame is enough.
// Setting the day afresh lets a test end several months in a row.
void EndMonth(ShopsGame& g) {
  g.Set("GameController.currDayLive", 30);
  g.Ok("frames 1");
}

TEST(BusinessController, EachBusinessOfThePanelIsBoughtOnceAndPaysFromTheNextDayOrMonth) {
  for (int i = 0; i < 6; ++i) {
    const Business& b = kBusinesses[i];
    SCOPED_TRACE(b.grant);
    ShopsGame g;
    shops::OpenPanel(g, "#btnBusiness");
    // Both premises are owned in every round, so the two lettings can be bought and the other four
    // are shown not to mind.
    g.Own("Flat");
    g.Own("Office");
    for (int k = 0; k < 6; ++k) EXPECT_EQ(g.Flag(Entry(i) + "." + kBusinesses[k].grant), k == i);
    const int64_t cost = g.Int(Entry(i) + ".cost");
    const int64_t income = g.Int(Entry(i) + (b.daily ? ".bottle" : ".money"));
    // With an income of zero the balance checks below would pass even if nothing were ever paid.
    ASSERT_GT(income, 0);
    // Before the purchase nothing comes in.
    b.daily ? EndDay(g) : EndMonth(g);
    EXPECT_EQ(b.daily ? g.Bottles() : g.Money(), 0);

    const bool letting = i == 2 || i == 4;
    // Clears whatever the day or month just ended may have shown, so an empty status after a
    // letting really means that the purchase said nothing.
    g.ShowStatus("");
    // Exactly the price, so a balance of 0 afterwards shows that it was charged once and in full.
    g.Set("GameController.MoneyValue", cost);
    EXPECT_EQ(g.Press("#businessBuy" + std::to_string(i)), "ok");
    EXPECT_EQ(g.Money(), 0);
    EXPECT_TRUE(g.Flag(std::string("ThingsController.") + b.possession));
    EXPECT_TRUE(g.Flag(std::string("BusinessController.") + b.incomeSwitch));
    // Letting out premises changes hands without a word.
    EXPECT_EQ(g.Status(), letting ? "" : "- " + std::to_string(cost) + g.Rub());
    EXPECT_EQ(shops::RowState(g, "business", i), "bought") << "shown as bought at once";

    g.Cmd("log");
    b.daily ? EndDay(g) : EndMonth(g);
    EXPECT_EQ(b.daily ? g.Bottles() : g.Money(), income);
    const Json log = Json::parse(g.Cmd("log"));
    EXPECT_NE(std::find(log.begin(), log.end(), Json(b.logLine)), log.end()) << log.dump();
    b.daily ? EndDay(g) : EndMonth(g);
    // The second period must add one more income, no more and no less: for an income of 50 the
    // balance goes 0, 50, 100.
    EXPECT_EQ(b.daily ? g.Bottles() : g.Money(), 2 * income);
    g.Ok("frames 1");
    EXPECT_EQ(shops::RowState(g, "business", i), "bought");
  }
}

// The rows fix the order of the tests in a handler: money, then premises, then the kind of
// business. The tramp on the flat handler without a flat gets NeedFlat, although it is no flat
// business, while the gang with a flat gets past that test and is refused silently. A rented flat
// counts as well as a bought one.
TEST(BusinessController, LettingOutNeedsThePremisesAndEachButtonItsOwnKindOfBusiness) {
  struct Case {
    const char* what;
    const char* handler;
    int index;
    const char* owned;  // premises owned, or ""
    bool bought;
    const char* status;  // "pay", "none" or a message field
  } cases[] = {
      {"the flat without a flat", "BuyBttonFlat", 2, "", false, "NeedFlat"},
      {"the flat with a rented one", "BuyBttonFlat", 2, "FlatRent", true, "none"},
      {"the flat with a bought one", "BuyBttonFlat", 2, "Flat", true, "none"},
      {"the flat with only an office", "BuyBttonFlat", 2, "Office", false, "NeedFlat"},
      {"the office without an office", "BuyBttonOffice", 4, "Flat", false, "BuyOffice"},
      {"the office with one", "BuyBttonOffice", 4, "Office", true, "none"},
      // A button on the wrong handler does nothing once the money and premises tests pass.
      {"the flat on the plain handler", "BuyBtton", 2, "Flat", false, "none"},
      {"the office on the plain handler", "BuyBtton", 4, "Office", false, "none"},
      {"the gang on the flat handler", "BuyBttonFlat", 3, "Flat", false, "none"},
      {"the gang on the office handler", "BuyBttonOffice", 3, "Office", false, "none"},
      {"the tramp on the flat handler, no flat", "BuyBttonFlat", 0, "", false, "NeedFlat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    if (*c.owned) g.Own(c.owned);
    const int64_t cost = g.Int(Entry(c.index) + ".cost");
    // The exact price gets every row past the money test, so a refusal can only come from the
    // premises or the kind.
    g.Set("GameController.MoneyValue", cost);
    g.Ok(std::string("call BusinessController.") + c.handler + " " + std::to_string(c.index));
    EXPECT_EQ(g.Money(), c.bought ? 0 : cost);
    EXPECT_EQ(g.Flag(std::string("ThingsController.") + kBusinesses[c.index].possession), c.bought);
    EXPECT_EQ(g.Flag(std::string("BusinessController.") + kBusinesses[c.index].incomeSwitch),
              c.bought);
    const std::string status = c.status;
    EXPECT_EQ(g.Status(), status == "none" ? std::string() : g.Message(status));
  }
}

// With 99 against a price of 100 and no premises owned, the message must be about money, not the
// missing flat or office. A price of -100 would pass a plain comparison with a balance of 0 and
// then add 100 to it, so it has to be refused separately, and without a message.
TEST(BusinessController, ThePriceComesFirstAndANegativeOneSellsNothing) {
  struct Case {
    const char* handler;
    int index;
    int32_t cost;
    int64_t money;
    const char* status;
  } cases[] = {
      {"BuyBtton", 3, 100, 99, "HaventEnoughMoney"},
      {"BuyBttonFlat", 2, 100, 99, "HaventEnoughMoney"},  // before the missing flat
      {"BuyBttonOffice", 4, 100, 99, "HaventEnoughMoney"},
      {"BuyBtton", 3, -100, 0, ""},
      {"BuyBttonFlat", 2, -100, 0, ""},  // the flat is there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.cost));
    ShopsGame g;
    // Owning the flat rules out NeedFlat, which leaves the negative price as the reason for the
    // refusal.
    if (c.cost < 0) g.Own("Flat");
    g.Set(Entry(c.index) + ".cost", c.cost);
    g.Set("GameController.MoneyValue", c.money);
    g.Ok(std::string("call BusinessController.") + c.handler + " " + std::to_string(c.index));
    EXPECT_EQ(g.Money(), c.money);
    EXPECT_EQ(g.Flag(std::string("ThingsController.") + kBusinesses[c.index].possession), false);
    EXPECT_EQ(g.Status(), *c.status ? g.Message(c.status) : "");
  }
}

// Starting from part 0, the first three steps stay within the day and pay nothing; the fourth ends
// it and pays. The day of purchase therefore counts as a full day.
TEST(BusinessController, TheBottleCollectionPaysAtTheEndOfTheDayItIsBoughtOn) {
  ShopsGame g;
  g.Set("GameController.MoneyValue", g.Int(Entry(1) + ".cost"));
  g.Ok("call BusinessController.BuyBtton 1");
  const int64_t bottles = g.Int(Entry(1) + ".bottle");
  g.Set("GameController._dayPart", 0);
  for (int quarter = 1; quarter <= 4; ++quarter) {
    g.Ok("rng fresh 0");
    g.Ok("call GameController.DayLive 1");
    EXPECT_EQ(g.Bottles(), quarter < 4 ? 0 : bottles) << quarter;
  }
}

// The income switches are not saved, the businesses are: after a reload every business owned
// goes on paying, and those not owned still pay nothing.
TEST(BusinessController, OwnedBusinessesGoOnPayingAfterTheGameIsReloaded) {
  ShopsGame g;
  g.Set("GameController.MoneyValue",
        g.Int(Entry(0) + ".cost") + g.Int(Entry(3) + ".cost") + g.Int(Entry(2) + ".cost"));
  // A rented flat is enough to let out, so no bought one is needed here.
  g.Own("FlatRent");
  g.Ok("call BusinessController.BuyBtton 0");
  g.Ok("call BusinessController.BuyBtton 3");
  g.Ok("call BusinessController.BuyBttonFlat 2");
  // The money was the sum of the three prices, so any purchase that failed would leave its price
  // behind.
  ASSERT_EQ(g.Money(), 0);
  g.Ok("call GameController.mainMenu");  // saves
  g.Ok("frames 1");
  g.Ok("call MenuController.ContinueGame");
  g.Ok("frames 2");
  ASSERT_EQ(g.Cmd("scene"), "\"GameScene\"");
  g.Set("ThingsController.FlatRent", false);  // no rent to muddle the month's sum
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(g.Flag(std::string("BusinessController.") + kBusinesses[i].incomeSwitch),
              i == 0 || i == 2 || i == 3)
        << kBusinesses[i].grant;
  // Only the difference is compared, since the reloaded game may already hold bottles.
  const int64_t bottlesBefore = g.Bottles();
  EndDay(g);
  EXPECT_EQ(g.Bottles(), bottlesBefore + g.Int(Entry(0) + ".bottle"));
  // Cleared after the day has ended and before the month does, so the final sum holds the two
  // monthly incomes alone: the flat's and the gang's.
  g.Set("GameController.MoneyValue", 0);
  g.Set("GameController.DollarsValue", 0);
  EndMonth(g);
  EXPECT_EQ(g.Money(), g.Int(Entry(2) + ".money") + g.Int(Entry(3) + ".money"));
}

// The switches are set directly, without a purchase, since an income operation goes by its switch.
// Money is held in 64 bits and bottles in 32, so each balance starts one below its own maximum and
// must stop there.
TEST(BusinessController, IncomesStopAtTheLimitsOfTheBalancesInsteadOfWrapping) {
  ShopsGame g;
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
  g.Set("BusinessController.isCreateStartupPurchased", true);
  g.Set("BusinessController.isOlderBomjPurchased", true);
  g.Set("GameController.MoneyValue", kMax64 - 1);
  g.Set("GameController.BottlesValue", kMax32 - 1);
  g.Ok("call BusinessController.BuyCreateStartUP 5");
  g.Ok("call BusinessController.BuyOlderBomj 0");
  EXPECT_EQ(g.Money(), kMax64);
  EXPECT_EQ(g.Bottles(), kMax32);
}

// All switches are on, so only the entry's kind or a bad index can hold a payment back. Paying in
// the same currency is not enough: BuyOlderBomj aimed at entry 1, also a bottle business, pays
// nothing. Indexes -1 and 6 lie just outside the valid 0 to 5.
TEST(BusinessController, AnIncomePaysOnlyForAnEntryOfItsKindWithItsSwitchOn) {
  ShopsGame g;
  for (const Business& b : kBusinesses)
    g.Set(std::string("BusinessController.") + b.incomeSwitch, true);
  // Each income operation aimed at the wrong entry, or at no entry at all.
  const struct {
    const char* op;
    int index;
  } wrong[] = {{"BuyOlderBomj", 1},   {"BuyCollectBottle", 0}, {"BuyPassFlat", 3},
               {"BuyCreateBand", 2},  {"BuyPassOffice", 5},    {"BuyCreateStartUP", 4},
               {"BuyCreateBand", -1}, {"BuyOlderBomj", 6}};
  for (const auto& w : wrong) {
    g.Ok(std::string("call BusinessController.") + w.op + " " + std::to_string(w.index));
    EXPECT_EQ(g.Money(), 0) << w.op << " " << w.index;
    EXPECT_EQ(g.Bottles(), 0) << w.op << " " << w.index;
  }
  // And with the switch off, the right entry pays nothing either.
  g.Set("BusinessController.isCreateBandPurchased", false);
  g.Ok("call BusinessController.BuyCreateBand 3");
  EXPECT_EQ(g.Money(), 0);
}

// Each text must contain exactly one amount, equal to the entry's own field, in both languages.
// The name carries the income, in bottles for entries 0 and 1 and in money for the rest.
TEST(BusinessController, PricesAndIncomesShownAreTheOnesCharged) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    ASSERT_EQ(g.Get("BusinessController.shopBusiness").size(), 6u);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const std::string n = std::to_string(i);
      EXPECT_EQ(shops::Amounts(g.Text("#businessPrice" + n + ".text")),
                std::vector<int64_t>{g.Int(Entry(i) + ".cost")});
      EXPECT_EQ(shops::Amounts(g.Text("#businessName" + n + ".text")),
                std::vector<int64_t>{g.Int(Entry(i) + (i < 2 ? ".bottle" : ".money"))});
    }
  }
}

}  // namespace
