/*
 * Runs the government services in a whole game driven through ShopsGame: fields are set by name, a
 * button press, a call or a frame follows, and balances, status and widgets are read back. A
 * service takes dollars and pays roubles, whether it is bought by hand or arranged by the state at
 * the end of a month. Costs and payouts are read from the catalogue or set by the test itself, so
 * the expectations follow the data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shops/GovernmentController.h"
#include "shops/ShopsGame.h"
#include "shops/ShopsPanel.h"

namespace {

using shops::Json;
using shops::ShopsGame;

// Gives the path of a whole catalogue entry, to which callers append ".cost" or ".money".
std::string Entry(int i) {
  return "GovernmentController.shopGovernment[" + std::to_string(i) + "]";
}

// Setting the day alone moves no balance. The frame after it is what ends the month and settles
// the services.
void EndMonth(ShopsGame& g) {
  g.Set("GameController.currDayLive", 30);
  g.Ok("frames 1");
}

TEST(GovernmentController, AServiceTakesItsDollarsAndPaysItsRoubles) {
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    for (bool enough : {true, false}) {
      ShopsGame g;
      shops::OpenPanel(g, "#btnGoverment");
      const int64_t cost = g.Int(Entry(i) + ".cost");
      const int64_t payout = g.Int(Entry(i) + ".money");
      g.Set("GameController.DollarsValue", enough ? cost : cost - 1);
      // Starting from 7 and not 0 shows that the payout is added to the roubles and does not
      // replace them.
      g.Set("GameController.MoneyValue", 7);
      const std::string n = std::to_string(i);
      EXPECT_EQ(g.Press("#governmentBuy" + n), "ok");
      EXPECT_EQ(g.Dollars(), enough ? 0 : cost - 1) << "dollars equal to the price are enough";
      EXPECT_EQ(g.Money(), enough ? 7 + payout : 7);
      EXPECT_EQ(g.Status(),
                enough ? "- " + std::to_string(cost) + g.Dollar() : g.Message("HaventEnoughMoney"));
      g.Ok("frames 1");  // nothing of the frame takes the mark back
      EXPECT_EQ(shops::RowState(g, "government", i), enough ? "bought" : "for sale");
      if (enough) {
        EXPECT_EQ(g.Text("#governmentMarkText" + n + ".text"), g.Message("isBought"));
      }
    }
  }
}

TEST(GovernmentController, EveryMonthTheStateArrangesEachServiceTheDollarsCanCover) {
  struct Case {
    const char* what;
    int covered;  // the dollars cover services 0 to covered - 1, in order
  } cases[] = {
      {"no dollars at all", 0},
      {"enough for the first two", 2},
      {"enough for all five", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    int64_t dollars = 0, payout = 0;
    // The dollars are the exact sum of the first services, so the balance reaches 0 right after
    // them. With two covered, services 2 to 4 are tried with nothing left, and the refusal of the
    // last one is the message that remains.
    for (int i = 0; i < c.covered; ++i) {
      dollars += g.Int(Entry(i) + ".cost");
      payout += g.Int(Entry(i) + ".money");
    }
    g.Set("GameController.DollarsValue", dollars);
    EndMonth(g);
    EXPECT_EQ(g.Dollars(), 0);
    EXPECT_EQ(g.Money(), payout);
    // The last service's message is the one left.
    EXPECT_EQ(g.Status(), c.covered == 5
                              ? "- " + std::to_string(g.Int(Entry(4) + ".cost")) + g.Dollar()
                              : g.Message("HaventEnoughMoney"));
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(shops::RowState(g, "government", i), i < c.covered ? "bought" : "for sale") << i;
  }
}

TEST(GovernmentController, AServiceBoughtByHandIsBoughtAgainNextMonth) {
  ShopsGame g;
  const int64_t cost = g.Int(Entry(0) + ".cost");
  const int64_t payout = g.Int(Entry(0) + ".money");
  // Enough for exactly two purchases: the call leaves one cost, and the month takes that too,
  // leaving nothing for the other services.
  g.Set("GameController.DollarsValue", 2 * cost);
  g.Ok("call GovernmentController.BuyBtton 0");
  EndMonth(g);
  EXPECT_EQ(g.Dollars(), 0);
  EXPECT_EQ(g.Money(), 2 * payout);
}

// With no dollars the free service still pays 40 a month, so 40 and then 80, and the purchase by
// hand makes it 120. A price of -10 would pass a plain funds test at 0 dollars and bring 1000
// roubles, so it has to be refused separately.
TEST(GovernmentController, AFreeServicePaysEveryMonthAndANegativePriceNever) {
  ShopsGame g;
  g.Set(Entry(0), {{"cost", 0}, {"money", 40}});
  g.Set(Entry(1), {{"cost", -10}, {"money", 1000}});
  for (int month = 1; month <= 2; ++month) {
    EndMonth(g);
    EXPECT_EQ(g.Money(), 40 * month);
    EXPECT_EQ(g.Dollars(), 0);
  }
  // Clears the month's message, so that the text read next can only come from the call.
  g.ShowStatus("");
  g.Ok("call GovernmentController.BuyBtton 0");
  EXPECT_EQ(g.Status(), "- 0" + g.Dollar());
  g.ShowStatus("");
  g.Ok("call GovernmentController.BuyBtton 1");
  EXPECT_EQ(g.Status(), "");
  EXPECT_EQ(g.Money(), 120);
  EXPECT_EQ(shops::RowState(g, "government", 1), "for sale");
}

TEST(GovernmentController, AFaultyIndexDoesNothing) {
  ShopsGame g;
  // Plenty of dollars, so a refusal cannot be put down to lack of funds. Index 5 is the first past
  // the five services.
  g.Set("GameController.DollarsValue", 1000000);
  for (int index : {-1, 5, 1000}) {
    g.Ok("call GovernmentController.BuyBtton " + std::to_string(index));
    EXPECT_EQ(g.Dollars(), 1000000) << index;
    EXPECT_EQ(g.Status(), "") << index;
  }
}

TEST(GovernmentController, PricesAndPayoutsShownAreTheOnesCharged) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    ASSERT_EQ(g.Get("GovernmentController.shopGovernment").size(), 5u);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const std::string n = std::to_string(i);
      // Comparing with a list of one value also demands that the label holds no second number.
      EXPECT_EQ(shops::Amounts(g.Text("#governmentPrice" + n + ".text")),
                std::vector<int64_t>{g.Int(Entry(i) + ".cost")});
      EXPECT_EQ(shops::Amounts(g.Text("#governmentName" + n + ".text")),
                std::vector<int64_t>{g.Int(Entry(i) + ".money")});
    }
  }
}

}  // namespace
