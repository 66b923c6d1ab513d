/*
 * Checks vehicle purchases by setting money and possessions in a ShopsGame, pressing or calling
 * the buy operation, and reading back the money, flags, status and texts. The first test uses the
 * game's own entries, where one requirement leads to one vehicle. The second rewrites an entry to
 * show that the tent, licence and cottage blocks run one after another, each able to charge or
 * refuse, with the last one that ran leaving its status. The remaining tests compare the summary
 * and price texts with the possessions and entries behind them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shops/ShopsGame.h"
#include "shops/ShopsPanel.h"
#include "shops/TransportController.h"

namespace {

using shops::Json;
using shops::ShopsGame;

std::string Entry(int i) { return "TransportController.shopTransport[" + std::to_string(i) + "]"; }

// Index i means the same vehicle in both lists: kVehicles holds the ThingsController flag, kGrants
// the field of the shop entry.
const char* const kVehicles[] = {"Sneakers",   "Bike",       "LadaCar",
                                 "MayBachCar", "Helicopter", "Yacht"};
const char* const kGrants[] = {"sneakers", "bike", "ladaCar", "mayBachCar", "helicopter", "yacht"};
// These two lists pair by index as well, and "Buy" plus the flag names the message: buyTent, Tent
// and BuyTent belong together.
const char* const kNeeds[] = {"buyTent", "buyDriverLicense", "buyCottage"};
const char* const kNeededFlag[] = {"Tent", "DriverLicense", "Cottage"};

TEST(TransportController, EachVehicleOfThePanelAsksForOneThingAndGrantsItself) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(kVehicles[i]);
    ShopsGame g;
    shops::OpenPanel(g, "#btnTransport");
    // Exactly one requirement and exactly the grant of its fixed place.
    int needs = 0, need = -1;
    for (int r = 0; r < 3; ++r)
      if (g.Flag(Entry(i) + "." + kNeeds[r])) ++needs, need = r;
    // Has to stop the test: with no requirement found, need is still -1 and cannot index
    // kNeededFlag.
    ASSERT_EQ(needs, 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(g.Flag(Entry(i) + "." + kGrants[k]), k == i) << k;

    const int64_t cost = g.Int(Entry(i) + ".cost");
    const std::string button = "#transportBuy" + std::to_string(i);
    // Without the requirement: its message, nothing paid.
    g.Set("GameController.MoneyValue", cost);
    EXPECT_EQ(g.Press(button), "ok");
    EXPECT_EQ(g.Status(), g.Message(std::string("Buy") + kNeededFlag[need]));
    EXPECT_EQ(g.Money(), cost);
    // With it but a rouble short: the money message, not the requirement's.
    g.Own(kNeededFlag[need]);
    g.Set("GameController.MoneyValue", cost - 1);
    EXPECT_EQ(g.Press(button), "ok");
    EXPECT_EQ(g.Status(), g.Message("HaventEnoughMoney"));
    EXPECT_FALSE(g.Flag(std::string("ThingsController.") + kVehicles[i]));
    // With both.
    g.Set("GameController.MoneyValue", cost);
    // Money equal to the price is enough. The same game has now seen two refusals, so this also
    // shows that they left nothing behind.
    EXPECT_EQ(g.Press(button), "ok");
    EXPECT_EQ(g.Status(), "- " + std::to_string(cost) + g.Rub());
    EXPECT_EQ(g.Money(), 0);
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(g.Flag(std::string("ThingsController.") + kVehicles[k]), k == i) << k;
    g.Ok("frames 1");
    EXPECT_EQ(shops::RowState(g, "transport", i), "bought");
    // Holds because this game owns a single vehicle; with several, the summary names the best one.
    EXPECT_EQ(g.Text("GameController.TransportValue"), g.Text(Entry(i) + ".name"));
  }
}

TEST(TransportController, EveryRequirementBlockRunsOnItsOwn) {
  struct Case {
    const char* what;
    bool buyTent, buyDriverLicense, buyCottage;
    bool tent, licence, cottage;
    int32_t cost;
    int64_t moneyAfter;  // from 1000
    bool granted;
    const char* status;  // "pay", "none" or a message field
  } cases[] = {
      {"no requirement: not for sale", false, false, false, true, true, true, 100, 1000, false,
       "none"},
      {"tent and cottage, both owned: paid twice", true, false, true, true, false, true, 100, 800,
       true, "pay"},
      {"all three owned: paid three times", true, true, true, true, true, true, 400, -200, true,
       "pay"},
      {"tent owned, cottage missing: the refusal comes last", true, false, true, true, false, false,
       100, 900, true, "BuyCottage"},
      {"tent missing, cottage owned: the payment comes last", true, false, true, false, false, true,
       100, 900, true, "pay"},
      {"licence and cottage missing", false, true, true, true, false, false, 100, 1000, false,
       "BuyCottage"},
      {"a negative price with the tent", true, false, false, true, false, false, -5, 1000, false,
       "BuyTent"},
  };
  // Each block whose requirement is owned takes the full price: two at 100 turn 1000 into 800, and
  // three at 400 give 1000 - 1200 = -200. With the tent owned and the cottage missing, the tent
  // block pays 100 and grants, then the cottage block writes its refusal over the payment line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    // Entry 1 is the bike, hence the Bike flag read below.
    g.Set(Entry(1), {{"cost", c.cost},
                     {"buyTent", c.buyTent},
                     {"buyDriverLicense", c.buyDriverLicense},
                     {"buyCottage", c.buyCottage}});
    g.Own("Tent", c.tent);
    g.Own("DriverLicense", c.licence);
    g.Own("Cottage", c.cottage);
    g.Set("GameController.MoneyValue", 1000);
    g.Ok("call TransportController.BuyBtton 1");
    EXPECT_EQ(g.Money(), c.moneyAfter);
    EXPECT_EQ(g.Flag("ThingsController.Bike"), c.granted);
    const std::string status = c.status;
    // A status other than "pay" or "none" is used directly as the name of a message field.
    EXPECT_EQ(g.Status(), status == "pay"    ? "- " + std::to_string(c.cost) + g.Rub()
                          : status == "none" ? std::string()
                                             : g.Message(status));
  }
}

TEST(TransportController, TheTransportSummaryFollowsTheBestVehicleInTheGamesLanguage) {
  const std::vector<std::string> russian = {"Кроссовки", "Велосипед", "«Лада»",
                                            "«Майбах»",  "Вертолёт",  "Яхта"};
  const std::vector<std::string> english = {"Sneakers",  "A bike",       "A Lada",
                                            "A Maybach", "A helicopter", "A yacht"};
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    EXPECT_EQ(g.Text("#line5Text.text"), "") << "nothing owned yet";
    const auto& names = std::string(language) == "ru" ? russian : english;
    // Vehicles pile up in one game, so each step must prefer the newest over all earlier ones;
    // kVehicles and the name lists have to stay in the same order.
    for (int i = 0; i < 6; ++i) {
      g.Own(kVehicles[i]);
      g.Ok("frames 1");
      EXPECT_EQ(g.Text("GameController.TransportValue"), names[i]) << kVehicles[i];
      EXPECT_EQ(g.Text("#line5Text.text"), names[i]);
    }
  }
}

TEST(TransportController, PricesShownAreTheOnesCharged) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    ASSERT_EQ(g.Get("TransportController.shopTransport").size(), 6u);
    int64_t last = -1;
    for (int i = 0; i < 6; ++i) {
      const int64_t cost = g.Int(Entry(i) + ".cost");
      // The label must hold exactly one amount, so a second number in the text would fail as well.
      EXPECT_EQ(shops::Amounts(g.Text("#transportPrice" + std::to_string(i) + ".text")),
                std::vector<int64_t>{cost})
          << i;
      EXPECT_GT(cost, last) << "each vehicle dearer than the one before";
      last = cost;
    }
  }
}

}  // namespace
