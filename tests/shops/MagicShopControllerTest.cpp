/*
 * Tests the magic shop: buying its three items, their marks and prices, their survival of a
 * reload, and the limited time the shop stays open. Purchases go through the button or BuyBtton,
 * and the results are read from the possession flags, the fated age and the texts on the rows.
 * Some texts are written by the purchase and again by the next frame, so several tests look both
 * before and after a frame. The opening tests drive days with a chosen draw and then let seconds
 * run, counting the steps that empty the entrance's image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shops/MagicShopController.h"
#include "shops/ShopsGame.h"
#include "shops/ShopsPanel.h"

namespace {

using shops::Json;
using shops::ShopsGame;

// Gives the console path of a catalogue entry, to which a field such as ".cost" is added.
std::string Entry(int i) { return "MagicShopController.shopMagic[" + std::to_string(i) + "]"; }

// The order is that of the catalogue: kFlags[i] is the possession that entry i grants. With "Text"
// added, the same name is also the switch inside the record, so reordering this array breaks both
// uses.
const char* const kFlags[] = {"DateToDie", "Amulet", "InfiniteLife"};

// A new day whose draw opens the magic shop (draw 1) or not.
void NewDay(ShopsGame& g, int draw) {
  // Day part 3 makes the one quarter passed by DayLive end the day, which is when the shop's draw
  // is taken. The draw has to be set before that call.
  g.Set("GameController._dayPart", 3);
  g.Ok("rng fresh " + std::to_string(draw));
  g.Ok("call GameController.DayLive 1");
}

// The age is told in the mark of row 0, the same place where the other rows say that they are
// bought.
std::string FatedAge(ShopsGame& g) { return g.Text("#magicMarkText0.text"); }

// In Russian the purchase itself writes the age with one ending and the next frame rewrites it
// with another, so both forms are expected in turn; in English the two are alike. The age is read
// before buying and compared again at the end, which shows that the purchase only reveals it.
TEST(MagicShopController, TheFatedAgeIsToldAtOnceAndInTheShopsOwnWordsFromTheNextFrame) {
  struct Case {
    const char* language;
    const char* atOnce;  // before the age
    const char* atOnceEnd;
    const char* later;
    const char* laterEnd;
  } cases[] = {
      {"ru", "Ты умрешь в ", " года", "Ты умрешь в ", " лет"},
      {"en", "You will die in the ", " years old", "You will die in the ", " years old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ShopsGame g(c.language);
    // The entrance is shown by hand because no day with an opening draw has run, and the panel is
    // reached through it.
    g.Set("#MagicShop.shown", true);
    shops::OpenPanel(g, "#MagicShop");
    const int64_t cost = g.Int(Entry(0) + ".cost");
    const std::string age = std::to_string(g.Int("GameController.dayToDie"));
    g.Set("GameController.MoneyValue", cost);
    EXPECT_EQ(g.Press("#magicBuy0"), "ok");
    EXPECT_EQ(g.Money(), 0) << "money equal to the price is enough";
    EXPECT_EQ(g.Status(), "- " + std::to_string(cost) + g.Rub());
    EXPECT_TRUE(g.Flag("ThingsController.DateToDie"));
    EXPECT_EQ(shops::RowState(g, "magic", 0), "bought");
    EXPECT_FALSE(g.Flag("#magicDesc0.shown")) << "the description goes once it is told";
    EXPECT_EQ(FatedAge(g), c.atOnce + age + c.atOnceEnd);
    g.Ok("frames 1");
    EXPECT_EQ(FatedAge(g), c.later + age + c.laterEnd);
    EXPECT_EQ(shops::RowState(g, "magic", 0), "bought");
    EXPECT_NE(g.Press("#magicBuy0"), "ok") << "bought once";
    EXPECT_EQ(g.Int("GameController.dayToDie"), std::stoll(age)) << "knowing it changes nothing";
  }
}

// Eternal life must work with or without the fated age bought first. Either way the text of row 0
// becomes the "Immortal" message on the next frame, but the row counts as bought only if it was
// paid for.
TEST(MagicShopController, EternalLifeMovesTheFatedAgeOutOfReachAndTheShopSaysSo) {
  for (bool toldFirst : {true, false}) {
    SCOPED_TRACE(toldFirst ? "after the fated age" : "without it");
    ShopsGame g;
    const int64_t forever = g.Int(Entry(2) + ".cost");
    // The money is exactly the sum of what will be bought, so a balance of 0 afterwards shows that
    // each price was charged once.
    g.Set("GameController.MoneyValue", forever + (toldFirst ? g.Int(Entry(0) + ".cost") : 0));
    if (toldFirst) g.Ok("call MagicShopController.BuyBtton 0");
    g.Ok("call MagicShopController.BuyBtton 2");
    EXPECT_EQ(g.Money(), 0);
    EXPECT_EQ(g.Status(), "- " + std::to_string(forever) + g.Rub());
    EXPECT_EQ(g.Int("GameController.dayToDie"), 99999999);
    EXPECT_TRUE(g.Flag("ThingsController.InfiniteLife"));
    EXPECT_EQ(g.Text("#magicMarkText2.text"), g.Message("isBought"));
    g.Ok("frames 1");
    EXPECT_EQ(FatedAge(g), g.Message("Immortal"));
    EXPECT_EQ(shops::RowState(g, "magic", 0), toldFirst ? "bought" : "for sale");
    EXPECT_EQ(shops::RowState(g, "magic", 2), "bought");
    // Old age no longer ends the life.
    g.Set("GameController._year", 150);
    // A frame has to run for the life's end to be judged; without it the closing check would pass
    // whatever the fated age was.
    g.Ok("frames 1");
    EXPECT_FALSE(g.Flag("#restoreGameEnd.shown"));
  }
}

// The 5 roubles over the price must remain, so only the price is taken. The state is read again
// after a frame, because a mark set by the purchase alone could be lost when the rows are
// refreshed.
TEST(MagicShopController, TheAmuletIsBoughtOnceAndMarkedAsBought) {
  ShopsGame g;
  g.Set("GameController.MoneyValue", g.Int(Entry(1) + ".cost") + 5);
  g.Ok("call MagicShopController.BuyBtton 1");
  EXPECT_EQ(g.Money(), 5);
  EXPECT_TRUE(g.Flag("ThingsController.Amulet"));
  EXPECT_EQ(shops::RowState(g, "magic", 1), "bought");
  EXPECT_EQ(g.Text("#magicMarkText1.text"), g.Message("isBought"));
  g.Ok("frames 1");
  EXPECT_EQ(shops::RowState(g, "magic", 1), "bought");
  EXPECT_EQ(shops::RowState(g, "magic", 0), "for sale");
}

// A refusal must leave the money, the possession, the fated age and the row as they were. Being
// short of money is told to the player, while a negative price is turned down silently.
TEST(MagicShopController, RefusalsTakeNothing) {
  struct Case {
    const char* what;
    int index;
    int32_t cost;  // written over the entry's price; 0 keeps it
    int64_t moneyShort;
    bool message;
  } cases[] = {
      {"the fated age, a rouble short", 0, 0, 1, true},
      {"the amulet, a rouble short", 1, 0, 1, true},
      {"eternal life, a rouble short", 2, 0, 1, true},
      {"a negative price", 0, -10, 0, false},
      {"a negative price", 2, -10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    if (c.cost) g.Set(Entry(c.index) + ".cost", c.cost);
    // The lower bound of 0 serves the negative prices: −10 would otherwise give a negative
    // balance. With 0 roubles the player could afford such a price, so the refusal comes from the
    // price itself and not from the balance.
    const int64_t money = std::max<int64_t>(0, g.Int(Entry(c.index) + ".cost") - c.moneyShort);
    const int64_t fate = g.Int("GameController.dayToDie");
    g.Set("GameController.MoneyValue", money);
    g.Ok("call MagicShopController.BuyBtton " + std::to_string(c.index));
    EXPECT_EQ(g.Money(), money);
    EXPECT_EQ(g.Status(), c.message ? g.Message("HaventEnoughMoney") : "");
    EXPECT_FALSE(g.Flag(std::string("ThingsController.") + kFlags[c.index]));
    EXPECT_EQ(g.Int("GameController.dayToDie"), fate);
    EXPECT_EQ(shops::RowState(g, "magic", c.index), "for sale");
  }
  // Only the three magic items are sold here.
  ShopsGame g;
  g.Set("GameController.MoneyValue", 1000000000);
  // These lie just below the three valid indexes, just above them and far outside. The large
  // balance rules out lack of money as the reason that nothing is charged.
  for (int index : {-1, 3, 100}) {
    g.Ok("call MagicShopController.BuyBtton " + std::to_string(index));
    EXPECT_EQ(g.Money(), 1000000000) << index;
  }
}

// All three are bought with the exact sum, then the game goes to the menu and is continued from
// there. No purchase runs in the continued scene, so the flags, the marks and the "Immortal" text
// can only come from what was kept.
TEST(MagicShopController, AfterAReloadTheMagicStaysBought) {
  ShopsGame g;
  int64_t all = 0;
  for (int i = 0; i < 3; ++i) all += g.Int(Entry(i) + ".cost");
  g.Set("GameController.MoneyValue", all);
  for (int i = 0; i < 3; ++i) g.Ok("call MagicShopController.BuyBtton " + std::to_string(i));
  ASSERT_EQ(g.Money(), 0);
  g.Ok("call GameController.mainMenu");
  g.Ok("frames 1");
  g.Ok("call MenuController.ContinueGame");
  g.Ok("frames 2");
  ASSERT_EQ(g.Cmd("scene"), "\"GameScene\"");
  EXPECT_EQ(g.Int("GameController.dayToDie"), 99999999);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(g.Flag(std::string("ThingsController.") + kFlags[i])) << kFlags[i];
    EXPECT_EQ(shops::RowState(g, "magic", i), "bought") << i;
  }
  EXPECT_EQ(FatedAge(g), g.Message("Immortal"));
}

// The countdown takes one step a second, and each takes 0.04 off the image and 1 off
// timeLeftMagicShop: after 10 steps the fill is 1 − 0.4 = 0.6, and after 25 it is 0 and the shop
// shuts. The extra half second in the first wait keeps every look midway between two steps, at
// 10.5, 24.5 and 25.5 seconds, so none falls on a boundary.
TEST(MagicShopController, OnceOpenTheShopStaysTwentyFiveSecondsWhileItsImageEmpties) {
  ShopsGame g;
  NewDay(g, 1);
  EXPECT_TRUE(g.Flag("#MagicShop.shown"));
  EXPECT_EQ(g.Real("#MagicShopImageFilled.fill"), 1.0);
  shops::OpenPanel(g, "#MagicShop");
  EXPECT_TRUE(g.Flag("#panelMagicShop.shown")) << "the entrance is tappable while open";
  g.Ok("seconds 10.5");
  EXPECT_NEAR(g.Real("#MagicShopImageFilled.fill"), 0.6, 1e-5);
  EXPECT_TRUE(g.Flag("#MagicShopImageFilled.shown"));
  EXPECT_EQ(g.Int("GameController.timeLeftMagicShop"), 2500 - 10);
  g.Ok("seconds 14");
  EXPECT_TRUE(g.Flag("#MagicShop.shown")) << "24 seconds";
  g.Ok("seconds 1");
  EXPECT_FALSE(g.Flag("#MagicShop.shown")) << "25 seconds";
  EXPECT_EQ(g.Real("#MagicShopImageFilled.fill"), 0.0);
  // The countdown has stopped with it.
  g.Ok("seconds 3");
  // Still 25 steps used after 3 more seconds: the countdown ends when the image is empty instead
  // of running on towards 0.
  EXPECT_EQ(g.Int("GameController.timeLeftMagicShop"), 2500 - 25);
}

// A new opening does not stop the countdown already running. Four steps leave 1 − 0.16 = 0.84;
// after the refill, two countdowns of five steps each take 0.4, leaving 0.6, and 4 + 10 = 14 steps
// are used up.
TEST(MagicShopController, ASecondOpeningRefillsTheImageAndBothCountdownsEmptyIt) {
  ShopsGame g;
  NewDay(g, 1);
  g.Ok("seconds 4.5");
  EXPECT_NEAR(g.Real("#MagicShopImageFilled.fill"), 0.84, 1e-5);
  NewDay(g, 1);
  EXPECT_EQ(g.Real("#MagicShopImageFilled.fill"), 1.0);
  g.Ok("seconds 5.25");  // each countdown steps five times, half a second apart
  EXPECT_NEAR(g.Real("#MagicShopImageFilled.fill"), 0.6, 1e-5) << "0.08 a second";
  EXPECT_EQ(g.Int("GameController.timeLeftMagicShop"), 2500 - 14);
  // A day without the draw shuts the entrance, but the countdowns run on.
  NewDay(g, 7);
  EXPECT_FALSE(g.Flag("#MagicShop.shown"));
  g.Ok("seconds 1");
  EXPECT_NEAR(g.Real("#MagicShopImageFilled.fill"), 0.52, 1e-5);
}

// timeLeftMagicShop is shared by all openings and is not refilled by a new day. With 3 steps left
// the image stops at 1 − 3 × 0.04 = 0.88, and because it never empties, the shop is never shut.
TEST(MagicShopController, OnceTheBudgetOfStepsIsSpentAnOpenShopStaysOpen) {
  ShopsGame g;
  g.Set("GameController.timeLeftMagicShop", 3);
  NewDay(g, 1);
  g.Ok("seconds 40");
  EXPECT_EQ(g.Int("GameController.timeLeftMagicShop"), 0);
  EXPECT_NEAR(g.Real("#MagicShopImageFilled.fill"), 0.88, 1e-5);
  EXPECT_TRUE(g.Flag("#MagicShop.shown"));
  NewDay(g, 1);  // opened again: nothing left to count down with
  g.Ok("seconds 5");
  EXPECT_EQ(g.Real("#MagicShopImageFilled.fill"), 1.0);
  EXPECT_TRUE(g.Flag("#MagicShop.shown"));
}

TEST(MagicShopController, PricesShownAreTheOnesChargedAndEternalLifeIsTheDearestGoal) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    ASSERT_EQ(g.Get("MagicShopController.shopMagic").size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // Exactly one number may stand in each price text, and it has to be the cost that a purchase
      // charges.
      EXPECT_EQ(shops::Amounts(g.Text("#magicPrice" + std::to_string(i) + ".text")),
                std::vector<int64_t>{g.Int(Entry(i) + ".cost")})
          << i;
      // Each record switches on its own item and neither of the others, which keeps the catalogue
      // in step with kFlags.
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(g.Flag(Entry(i) + "." + std::string(kFlags[k]) + "Text"), k == i);
    }
    // Dearer than anything else on sale.
    const int64_t forever = g.Int(Entry(2) + ".cost");
    // Strictly dearer than each entry of these four catalogues, so raising a price there to that
    // of eternal life fails this test.
    for (const char* catalogue :
         {"TransportController.shopTransport", "ThePropertyController.shopProperty",
          "BusinessController.shopBusiness", "StudyController.shopStudy"})
      for (const Json& e : g.Get(catalogue)) EXPECT_GT(forever, e["cost"].get<int64_t>());
  }
}

}  // namespace
