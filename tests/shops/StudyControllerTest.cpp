/*
 * Drives the study panel of the real scene, where educations are bought once and set a flag, while
 * courses can be repeated and give respect for money and time. Most tests set the hero's money and
 * cars, buy through a panel button or a direct console call, then compare money, flags, status and
 * day part. Row checks need a frame to run after the purchase, since the panel shows the new state
 * only then. The last test plays study, property and transport together to show that their
 * requirements do not block each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "shops/ShopsGame.h"
#include "shops/ShopsPanel.h"
#include "shops/StudyController.h"

namespace {

using shops::Json;
using shops::ShopsGame;

// Console path of the catalogue; Entry(4) gives "StudyController.shopStudy[4]", and callers append
// a field such as ".cost".
const std::string kEntry = "StudyController.shopStudy";
std::string Entry(int i) { return kEntry + "[" + std::to_string(i) + "]"; }

// The education on sale, at its place in the scene's catalogue.
struct Education {
  // Also the number that ends the row's widget names, so index 4 is bought with #studyBuy4.
  int index;
  // The ThingsController field that a successful purchase turns on.
  const char* flag;
};
const Education kEducation[] = {{0, "Nums"},          {1, "School"}, {2, "PTY"},
                                {3, "DriverLicense"}, {4, "MGY"},    {5, "Ocsford"}};
// Courses sit right after the six educations, at 6 to 9. Reordering the catalogue means changing
// these numbers too: the size check in the price test notices only a different count.
const int kFirstCourse = 6;
const int kCourses = 4;

TEST(StudyController, EducationIsSoldOnceAndThePanelShowsItBoughtFromTheNextFrame) {
  for (const Education& e : kEducation) {
    SCOPED_TRACE(e.flag);
    for (bool enough : {true, false}) {
      ShopsGame g;
      shops::OpenPanel(g, "#btnCourse");
      // The two cars the university and Oxford ask for; the others ask for nothing.
      g.Own("LadaCar");
      g.Own("MayBachCar");
      const int64_t cost = g.Int(Entry(e.index) + ".cost");
      // Tests both sides of the price: exactly the cost buys and leaves 0, one rouble less is
      // refused and stays untouched.
      g.Set("GameController.MoneyValue", enough ? cost : cost - 1);
      const std::string n = std::to_string(e.index);
      EXPECT_EQ(g.Press("#studyBuy" + n), "ok");
      EXPECT_EQ(g.Flag(std::string("ThingsController.") + e.flag), enough);
      EXPECT_EQ(g.Money(), enough ? 0 : cost - 1) << "money equal to the price is enough";
      // The currency follows the amount without a space, unlike the text of an arrest fine.
      EXPECT_EQ(g.Status(),
                enough ? "- " + std::to_string(cost) + g.Rub() : g.Message("HaventEnoughMoney"));
      EXPECT_EQ(g.DayPart(), 0) << "education takes no time";
      g.Ok("frames 1");
      EXPECT_EQ(shops::RowState(g, "study", e.index), enough ? "bought" : "for sale");
      if (enough) {
        EXPECT_EQ(g.Text("#studyMarkText" + n + ".text"), g.Message("isBought"));
        // The frame has switched the button off by now, so the press itself is refused and not
        // merely the purchase.
        EXPECT_NE(g.Press("#studyBuy" + n), "ok") << "a bought entry no longer responds";
      }
    }
  }
}

// Calls the purchase directly on entry 4 with made-up prices and car demands, so each combination
// is tested whatever the scene asks for. The flag to watch is MGY, which belongs to that entry.
TEST(StudyController, EachCarAnEntryAsksForIsItsOwnRequirement) {
  const std::string none;
  struct Case {
    const char* what;
    bool buyLADA, buyMaybach;
    // Where one car is asked for, the hero has the opposite state of the other one, so a check
    // that looks at the wrong car fails.
    bool lada, maybach;
    int32_t cost;
    int64_t money, moneyAfter;
    bool granted;
    const char* status;  // "pay", "none" or a message field
  } cases[] = {
      {"no car asked for", false, false, false, false, 500, 1000, 500, true, "pay"},
      {"the Lada is missing", true, false, false, true, 500, 1000, 1000, false, "BuyCar"},
      {"the Lada is there", true, false, true, false, 500, 1000, 500, true, "pay"},
      {"the Maybach is missing", false, true, true, false, 500, 1000, 1000, false, "BuyMayBach"},
      {"the Maybach is there", false, true, false, true, 500, 1000, 500, true, "pay"},
      // Both cars asked for: paid once for each car the hero has, and the money is not tested
      // again before the second payment.
      {"both asked, both there", true, true, true, true, 500, 600, -400, true, "pay"},
      {"both asked, only the Lada", true, true, true, false, 500, 1000, 500, true, "BuyMayBach"},
      {"both asked, only the Maybach", true, true, false, true, 500, 1000, 500, true, "pay"},
      {"both asked, neither there", true, true, false, false, 500, 1000, 1000, false, "BuyMayBach"},
      {"a negative price with the car", true, false, true, false, -50, 1000, 1000, false, "BuyCar"},
      {"a negative price asking nothing", false, false, false, false, -50, 1000, 1000, false,
       "none"},
      {"money short comes first", true, false, false, false, 500, 499, 499, false,
       "HaventEnoughMoney"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set(Entry(4), {{"cost", c.cost}, {"buyLADA", c.buyLADA}, {"buyMaybach", c.buyMaybach}});
    g.Own("LadaCar", c.lada);
    g.Own("MayBachCar", c.maybach);
    g.Set("GameController.MoneyValue", c.money);
    g.Ok("call StudyController.BuyBtton 4");
    EXPECT_EQ(g.Money(), c.moneyAfter);
    EXPECT_EQ(g.Flag("ThingsController.MGY"), c.granted);
    const std::string status = c.status;
    // Only the last message written is visible. With both cars asked for and only the Lada there,
    // the purchase goes through, yet the text left standing is the one about the Maybach.
    EXPECT_EQ(g.Status(), status == "pay"    ? "- " + std::to_string(c.cost) + g.Rub()
                          : status == "none" ? none
                                             : g.Message(status));
  }
}

TEST(StudyController, ACourseCanBeTakenAgainAndAgainAndEachTakesAQuarterOfADay) {
  for (int course = kFirstCourse; course < kFirstCourse + kCourses; ++course) {
    SCOPED_TRACE(course);
    ShopsGame g;
    shops::OpenPanel(g, "#btnCourse");
    const int64_t cost = g.Int(Entry(course) + ".cost");
    const int64_t respect = g.Int(Entry(course) + ".respect");
    // Without a positive gain, the check for four times the respect would pass even if courses
    // gave nothing.
    ASSERT_GT(respect, 0);
    const int64_t day = g.Day();
    // Exactly four courses' worth, so the fourth purchase is also the one made with money equal to
    // the price.
    g.Set("GameController.MoneyValue", 4 * cost);
    const std::string button = "#studyBuy" + std::to_string(course);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Press(button), "ok");
    EXPECT_EQ(g.Money(), 0) << "the last course with money equal to its price";
    EXPECT_EQ(g.Int("GameController.RespectValue"), 4 * respect);
    // The day part returns to 0 after four courses, so the day counter has to be compared as well
    // to see that time passed.
    EXPECT_EQ(g.Day(), day + 1) << "four quarters make a day";
    EXPECT_EQ(g.DayPart(), 0);
    EXPECT_EQ(g.Status(), "- " + std::to_string(cost) + g.Rub());
    // Not enough for a fifth: nothing changes, and no time passes.
    g.Set("GameController.MoneyValue", cost - 1);
    // The press still succeeds when money is short: the button stays on, and the refusal shows
    // only in the status.
    EXPECT_EQ(g.Press(button), "ok");
    EXPECT_EQ(g.Money(), cost - 1);
    EXPECT_EQ(g.Int("GameController.RespectValue"), 4 * respect);
    EXPECT_EQ(g.DayPart(), 0);
    EXPECT_EQ(g.Status(), g.Message("HaventEnoughMoney"));
    // A course owns nothing, so it is never shown as bought, whatever the hero has learnt.
    for (const Education& e : kEducation) g.Own(e.flag);
    g.Ok("frames 1");
    EXPECT_EQ(shops::RowState(g, "study", course), "for sale");
  }
}

TEST(StudyController, RespectFromCoursesStopsAtItsLimitInsteadOfWrapping) {
  ShopsGame g;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // One below the limit, so a gain of 2 or more would overflow a 32-bit value. If the course were
  // refused, respect would stay at this number and the test would fail too.
  g.Set("GameController.RespectValue", kMax - 1);
  g.Set("GameController.MoneyValue", 1000000000);
  g.Ok("call StudyController.BuyBttonRespect " + std::to_string(kFirstCourse + kCourses - 1));
  EXPECT_EQ(g.Int("GameController.RespectValue"), kMax);
}

TEST(StudyController, AFaultyIndexDoesNothing) {
  ShopsGame g;
  g.Set("GameController.MoneyValue", 1000000);
  // Covers the two purchase calls and the two that switch a row's look. Index 10 is the first past
  // the ten entries.
  for (const char* op : {"BuyBtton", "BuyBttonRespect", "PurchasedTrue", "PurchasedFalse"})
    for (int index : {-1, 10, std::numeric_limits<int32_t>::max()}) {
      // One game serves all the calls, since none of them may change anything.
      EXPECT_EQ(g.Call(std::string("StudyController.") + op + " " + std::to_string(index)), "ok");
      EXPECT_EQ(g.Money(), 1000000) << op << " " << index;
      EXPECT_EQ(g.Status(), "") << op << " " << index;
    }
}

TEST(StudyController, PricesAndGainsShownAreTheOnesCharged) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    ShopsGame g(language);
    g.Ok("frames 1");
    const int64_t count = static_cast<int64_t>(g.Get(kEntry).size());
    // Ensures that the loop below visits all ten rows, so a shortened catalogue cannot pass
    // unnoticed.
    ASSERT_EQ(count, kFirstCourse + kCourses);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      const std::string n = std::to_string(i);
      // The text must hold exactly one amount. A price of 1500 written without its group space
      // would read as 150 and 0, and so fail.
      EXPECT_EQ(shops::Amounts(g.Text("#studyPrice" + n + ".text")),
                std::vector<int64_t>{g.Int(Entry(i) + ".cost")});
      const int64_t respect = g.Int(Entry(i) + ".respect");
      // An education gives no respect, so its name must contain no number at all.
      EXPECT_EQ(shops::Amounts(g.Text("#studyName" + n + ".text")),
                respect ? std::vector<int64_t>{respect} : std::vector<int64_t>{});
    }
  }
}

// From the street to Oxford: every requirement of the study and transport panels can be met in
// some order, so no education or vehicle is out of reach for good.
TEST(StudyController, TheWholeLadderCanBeClimbed) {
  ShopsGame g;
  // Larger than a 32-bit integer can hold, hence the explicit 64-bit type. Money is meant to be no
  // obstacle here, leaving only the requirements between purchases.
  g.Set("GameController.MoneyValue", int64_t{10000000000});
  g.Set("GameController.DollarsValue", int64_t{10000000});
  shops::OpenPanel(g, "#btnCourse");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(g.Press("#studyBuy9"), "ok");  // respect for the homes
  shops::OpenPanel(g, "#btnTheProperty");
  shops::OpenPanel(g, "#btnTransport");
  const char* steps[] = {
      "#studyBuy0",     "#studyBuy1",     "#studyBuy2",     "#studyBuy3",     "#propertyBuy0",
      "#propertyBuy1",  "#transportBuy0", "#transportBuy1", "#transportBuy2", "#studyBuy4",
      "#transportBuy3", "#studyBuy5",     "#propertyBuy2",  "#propertyBuy3",  "#propertyBuy4",
      "#transportBuy4", "#transportBuy5", "#propertyBuy5",
  };
  // The order carries the test: studies 4 and 5, which ask for cars, come only after transport
  // purchases 2 and 3. Running a frame after each press lets the panels catch up before the next
  // one.
  for (const char* step : steps) {
    EXPECT_EQ(g.Press(step), "ok") << step;
    g.Ok("frames 1");
  }
  // A press can answer "ok" even when the purchase is refused, so the flags are what prove that
  // each of the 18 steps succeeded.
  for (const char* flag : {"Nums", "School", "PTY", "MGY", "Ocsford", "DriverLicense", "Sneakers",
                           "Bike", "LadaCar", "MayBachCar", "Helicopter", "Yacht", "Box", "Tent",
                           "Flat", "FlatRent", "Cottage", "Office"})
    EXPECT_TRUE(g.Flag(std::string("ThingsController.") + flag)) << flag;
}

}  // namespace
