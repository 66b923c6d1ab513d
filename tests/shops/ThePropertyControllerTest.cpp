/*
 * Drives the property shop through a ShopsGame: a test sets prices, money and respect by path,
 * calls an operation or presses a button, then reads back the money, possession flags, status line
 * and panel texts. Two routes are kept apart: homes are bought once through BuyBtton, while entry
 * 3 is rented through BuyButtonEveryMonth and charged again when a month ends. The purchase and
 * rent cases each build a fresh game, so an earlier purchase cannot affect a later one. The tables
 * at the top tie shop positions to possession names and must follow the order of shopProperty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shops/ShopsGame.h"
#include "shops/ShopsPanel.h"
#include "shops/ThePropertyController.h"

namespace {

using shops::Json;
using shops::ShopsGame;

// The need is appended right after the closing space, so a need of 20 ends the line in "нужно:
// 20".
const std::string kRespectShort = "У тебя не хватает уважения, нужно: ";

// Returns a path that field names are appended to: Entry(4) + ".cost" reads
// ThePropertyController.shopProperty[4].cost.
std::string Entry(int i) { return "ThePropertyController.shopProperty[" + std::to_string(i) + "]"; }

// The homes at their fixed places; the rented flat (3) has its own handler.
struct Home {
  int index;
  const char* flag;
};
// The ladder test compares each home with the one listed before it, so keep these from cheapest to
// dearest.
const Home kHomes[] = {{0, "Box"}, {1, "Tent"}, {2, "Flat"}, {4, "Cottage"}, {5, "Office"}};
// Position i belongs to shop entry i, and the summary test relies on the list running from the
// poorest home to the best.
const char* const kAllFlags[] = {"Box", "Tent", "Flat", "FlatRent", "Cottage", "Office"};

TEST(ThePropertyController, AHomeNeedsTheRoublesFirstThenTheRespectAndCostsItsDollarsOnTop) {
  struct Case {
    const char* what;
    int32_t cost, costDollar, respectNeed;
    int64_t money, dollars;
    int32_t respect;
    bool granted;
    int64_t moneyAfter, dollarsAfter;
    const char* status;  // "rub", "usd", "respect" or "short"
  } cases[] = {
      {"respect equal to the need", 1000, 50, 20, 1000, 80, 20, true, 0, 30, "usd"},
      {"no dollar price", 1000, 0, 20, 1500, 80, 25, true, 500, 80, "rub"},
      {"a dollar price of 0 is not charged", 1000, 0, 0, 1000, 0, 0, true, 0, 0, "rub"},
      {"one respect short", 1000, 50, 20, 5000, 80, 19, false, 5000, 80, "respect"},
      {"roubles short beats respect short", 1000, 50, 20, 999, 80, 0, false, 999, 80, "short"},
      {"free in roubles, paid in dollars", 0, 500, 10, 0, 600, 10, true, 0, 100, "usd"},
      {"too few dollars: granted, dollars below zero", 1000, 500, 0, 1000, 100, 0, true, 0, -400,
       "usd"},
      // A refused purchase takes nothing, not even its dollars.
      {"a negative price with the respect", -100, 50, 0, 1000, 80, 5, false, 1000, 80, "respect"},
  };
  // The first case traces an accepted purchase: 1000 - 1000 leaves 0 roubles, 80 - 50 leaves 30
  // dollars, and the status ends on the dollar line. Money and respect may equal the price and the
  // need exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    // Entry 4 is the cottage, hence the Cottage flag read below. The prices are overwritten so
    // that the cases do not depend on the game's own data.
    g.Set(Entry(4),
          {{"cost", c.cost}, {"costDollar", c.costDollar}, {"respectNeed", c.respectNeed}});
    g.Set("GameController.MoneyValue", c.money);
    g.Set("GameController.DollarsValue", c.dollars);
    g.Set("GameController.RespectValue", c.respect);
    g.Ok("call ThePropertyController.BuyBtton 4");
    EXPECT_EQ(g.Flag("ThingsController.Cottage"), c.granted);
    EXPECT_EQ(g.Money(), c.moneyAfter);
    EXPECT_EQ(g.Dollars(), c.dollarsAfter);
    const std::string status = c.status;
    // Whatever is not one of the three words tested here falls through to the money message, so a
    // new kind of status needs a branch of its own.
    EXPECT_EQ(g.Status(), status == "rub"       ? "- " + std::to_string(c.cost) + g.Rub()
                          : status == "usd"     ? "- " + std::to_string(c.costDollar) + g.Dollar()
                          : status == "respect" ? kRespectShort + std::to_string(c.respectNeed)
                                                : g.Message("HaventEnoughMoney"));
  }
}

TEST(ThePropertyController, EachHomeOfThePanelGrantsItsOwnPossessionOnly) {
  for (const Home& h : kHomes) {
    SCOPED_TRACE(h.flag);
    ShopsGame g;
    shops::OpenPanel(g, "#btnTheProperty");
    // The hero gets exactly the price and the need, so zero left in both currencies shows that the
    // amounts charged are those of the entry.
    g.Set("GameController.MoneyValue", g.Int(Entry(h.index) + ".cost"));
    g.Set("GameController.DollarsValue", g.Int(Entry(h.index) + ".costDollar"));
    g.Set("GameController.RespectValue", g.Int(Entry(h.index) + ".respectNeed"));
    EXPECT_EQ(g.Press("#propertyBuy" + std::to_string(h.index)), "ok");
    // The list includes the rented flat, so a home that also turned on FlatRent would fail here.
    for (const char* flag : kAllFlags)
      EXPECT_EQ(g.Flag(std::string("ThingsController.") + flag), std::string(flag) == h.flag)
          << flag;
    EXPECT_EQ(g.Money(), 0);
    EXPECT_EQ(g.Dollars(), 0);
    g.Ok("frames 1");
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(shops::RowState(g, "property", i), i == h.index ? "bought" : "for sale") << i;
    EXPECT_EQ(g.Text("#propertyMarkText" + std::to_string(h.index) + ".text"),
              g.Message("isBought"));
  }
}

// Rent needs strictly more money than its amount, unlike a home: 1000 against a rent of 1000 is
// refused, while 1001 pays and leaves 1. Respect may still equal the need.
TEST(ThePropertyController, TheRentMustLeaveMoneyOverAndItsRefusalsAreSilent) {
  struct Case {
    const char* what;
    int32_t rent;
    bool ifEveryMonth, flatRent;
    int32_t respectNeed, respect;
    int64_t money;
    bool rented;
    int64_t moneyAfter;
    bool logged;  // the reputation line of the debug log
  } cases[] = {
      {"money equal to the rent", 1000, true, true, 0, 0, 1000, false, 1000, false},
      {"one rouble over", 1000, true, true, 0, 0, 1001, true, 1, false},
      {"respect equal to the need", 1000, true, true, 30, 30, 5000, true, 4000, false},
      {"respect short", 1000, true, true, 30, 29, 5000, false, 5000, true},
      {"not a monthly entry", 1000, false, true, 0, 0, 5000, false, 5000, true},
      {"a rent of 0", 0, true, true, 0, 0, 5000, false, 5000, true},
      {"paid, but the entry rents nothing", 1000, true, false, 0, 0, 5000, false, 4000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set(Entry(3), {{"cost", c.rent},
                     {"ifEveryMonth", c.ifEveryMonth},
                     {"flatRent", c.flatRent},
                     {"respectNeed", c.respectNeed}});
    g.Set("GameController.MoneyValue", c.money);
    g.Set("GameController.RespectValue", c.respect);
    // This answer is dropped; the log that counts is the one read after the call.
    g.Cmd("log");
    g.Ok("call ThePropertyController.BuyButtonEveryMonth 3");
    EXPECT_EQ(g.Flag("ThingsController.FlatRent"), c.rented);
    EXPECT_EQ(g.Money(), c.moneyAfter);
    // Payment is judged by the money and not by the flag, because the two part in the last case:
    // 5000 - 1000 leaves 4000 while FlatRent stays false.
    const bool paid = c.moneyAfter != c.money;
    EXPECT_EQ(g.Status(), paid ? "- " + std::to_string(c.rent) + g.Rub() : std::string());
    const Json log = Json::parse(g.Cmd("log"));
    // Matches a whole log line, not a part of it, so the rent amount at the end of the payment
    // line is checked too.
    const auto has = [&](const std::string& line) {
      for (const Json& l : log)
        if (l == line) return true;
      return false;
    };
    // A shortage of money logs nothing, while short respect, a non-monthly entry and a rent of 0
    // all share this one line.
    EXPECT_EQ(has("Не хватает Репутации!"), c.logged);
    EXPECT_EQ(has("Снятие денег за аренду квартиры в месяц: " + std::to_string(c.rent)), paid);
  }
}

TEST(ThePropertyController, TheRentedFlatIsRentedOnlyThroughItsMonthlyPayment) {
  ShopsGame g;
  shops::OpenPanel(g, "#btnTheProperty");
  const int64_t rent = g.Int(Entry(3) + ".cost");
  g.Set("GameController.RespectValue", g.Int(Entry(3) + ".respectNeed"));
  // Bought like a home, the rented flat would take the money and give nothing.
  g.Set("GameController.MoneyValue", rent + 1);
  g.Ok("call ThePropertyController.BuyBtton 3");
  // Only the flag is checked here. The money is set anew below, so the second half does not depend
  // on what this call took.
  EXPECT_FALSE(g.Flag("ThingsController.FlatRent"));
  // Its own button pays the first month.
  g.Set("GameController.MoneyValue", rent + 1);
  // The least money that works is rent + 1, which leaves exactly 1.
  EXPECT_EQ(g.Press("#propertyBuy3"), "ok");
  EXPECT_TRUE(g.Flag("ThingsController.FlatRent"));
  EXPECT_EQ(g.Money(), 1);
  g.Ok("frames 1");
  EXPECT_EQ(shops::RowState(g, "property", 3), "bought");
}

// The month's calls come in a fixed order: the rent, the five government services, then the
// businesses' incomes. Money that only the later calls bring cannot pay the rent.
TEST(ThePropertyController, AMonthChargesTheRentBeforeAnythingPaysAndSkipsItWhenShort) {
  ShopsGame g;
  const int64_t rent = g.Int(Entry(3) + ".cost");
  g.Own("FlatRent");
  g.Own("CreateBand");
  g.Set("BusinessController.isCreateBandPurchased", true);
  const int64_t gang = g.Int("BusinessController.shopBusiness[3].money");
  const int64_t certificate = g.Int("GovernmentController.shopGovernment[0].money");
  // Enough respect for the rent, so that money alone decides between the two months.
  g.Set("GameController.RespectValue", 1000);

  struct Month {
    int64_t money, moneyAfter;
  } months[] = {
      {rent, rent + certificate + gang},   // short: no rent this month, whatever comes in later
      {rent + 1, 1 + certificate + gang},  // the next month is tried again
  };
  for (const Month& m : months) {
    // Dollars are topped up each round to the first government service's cost, so its money
    // arrives in both months and only the rent makes the difference.
    g.Set("GameController.DollarsValue", g.Int("GovernmentController.shopGovernment[0].cost"));
    g.Set("GameController.MoneyValue", m.money);
    // Day 30 and a single frame bring on the month's calls once, without playing the days before.
    g.Set("GameController.currDayLive", 30);
    g.Ok("frames 1");
    EXPECT_EQ(g.Money(), m.moneyAfter) << m.money;
    // A month that could not be paid does not end the tenancy: the flag stays on, and the next
    // month charges again.
    EXPECT_TRUE(g.Flag("ThingsController.FlatRent"));
  }
}

TEST(ThePropertyController, TheHomeSummaryNamesTheBestHomeInTheGamesLanguage) {
  const std::vector<std::string> russian = {"Коробка из-под холодильника",
                                            "Палатка",
                                            "Квартира",
                                            "Съёмная квартира",
                                            "Коттедж",
                                            "Офис в центре"};
  const std::vector<std::string> english = {
      "A fridge box", "A tent", "A flat", "A rented flat", "A cottage", "An office in the centre"};
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    const auto& names = std::string(language) == "ru" ? russian : english;
    // Possessions pile up within one game, so each step must name the newest home over all earlier
    // ones. The rented flat therefore ranks above the owned one.
    for (int i = 0; i < 6; ++i) {
      g.Own(kAllFlags[i]);
      g.Ok("frames 1");
      EXPECT_EQ(g.Text("GameController.PropertValue"), names[i]) << kAllFlags[i];
      EXPECT_EQ(g.Text("#line6Text.text"), names[i]);
    }
  }
}

TEST(ThePropertyController, PricesAndNeedsShownAreTheOnesCharged) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    // Ends the test on a mismatch, since the loop addresses entries 0 to 5.
    ASSERT_EQ(g.Get("ThePropertyController.shopProperty").size(), 6u);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const std::string n = std::to_string(i);
      std::vector<int64_t> price = {g.Int(Entry(i) + ".cost")};
      // A dollar price of 0 must not appear on the label: 1000 with 50 dollars gives {1000, 50},
      // 1000 with none gives {1000}.
      if (const int64_t dollars = g.Int(Entry(i) + ".costDollar")) price.push_back(dollars);
      EXPECT_EQ(shops::Amounts(g.Text("#propertyPrice" + n + ".text")), price);
      const int64_t need = g.Int(Entry(i) + ".respectNeed");
      EXPECT_EQ(shops::Amounts(g.Text("#propertyName" + n + ".text")),
                need ? std::vector<int64_t>{need} : std::vector<int64_t>{});
    }
  }
}

// Homes climb from the street up: each dearer and asking more respect than the one before.
TEST(ThePropertyController, TheHomesMakeALadder) {
  ShopsGame g;
  // Starting at -1 lets the first home be free and ask no respect while the comparisons stay
  // strict.
  int64_t lastPrice = -1, lastRespect = -1;
  for (const Home& h : kHomes) {
    // Folds both currencies into one figure: 1000 roubles and 50 dollars count as 1000 + 60 * 50 =
    // 4000.
    const int64_t price = g.Int(Entry(h.index) + ".cost") +
                          60 * g.Int(Entry(h.index) + ".costDollar");  // at a dear dollar
    const int64_t respect = g.Int(Entry(h.index) + ".respectNeed");
    EXPECT_GT(price, lastPrice) << h.flag;
    EXPECT_GT(respect, lastRespect) << h.flag;
    lastPrice = price;
    lastRespect = respect;
  }
  // The rented flat stands outside the ladder. These three are what its monthly payment needs to
  // charge and to grant, as the rent cases show.
  EXPECT_TRUE(g.Flag(Entry(3) + ".ifEveryMonth"));
  EXPECT_TRUE(g.Flag(Entry(3) + ".flatRent"));
  EXPECT_GT(g.Int(Entry(3) + ".cost"), 0);
}

}  // namespace
