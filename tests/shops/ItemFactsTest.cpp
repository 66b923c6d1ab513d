// What an entry says it does before it is bought: worked out from its catalogue record and from
// the requirement tests its shop runs, so a retuned record and a new possession show at once.
#include <gtest/gtest.h>

#include <string>

#include "core/DigitGrouping.h"
#include "shops/ItemFacts.h"
#include "support/GameConsole.h"

namespace {

using game::ItemFacts;
using platform::Json;
using support::Get;
using support::Int;
using support::Ok;

std::string DataOf(console::Console& c, const std::string& object, const std::string& key) {
  Json j = Get(c, object);
  if (!j.contains("data") || !j["data"].contains(key)) return "";
  return j["data"][key].get<std::string>();
}

TEST(ItemFacts, AmountsReadAsTheBarsAndValuesShowThem) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {ItemFacts::Percent(true, 0.1f, 0.1f), "+10 %"},
      {ItemFacts::Percent(false, 0.05f, 0.1f), "−5–10 %"},
      {ItemFacts::Percent(false, 0.1f, 0.05f), "−5–10 %"},  // a range given high to low
      {ItemFacts::Percent(true, 0.001f, 0.001f), ""},       // nothing a bar would show
      {ItemFacts::Amount(true, 35, 35, "₽"), "+35 ₽"},
      {ItemFacts::Amount(false, 1500, 2500, "₽"), "−1 500–2 500 ₽"},
      {ItemFacts::Amount(false, -20, -20, "$"), "+20 $"},  // taking a negative amount gives it
      {ItemFacts::Amount(true, 0, 3, "bottles"), "+0–3 bottles"},
      {ItemFacts::Amount(true, 0, 0, "₽"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ItemFacts, EntriesSayWhatTheirRecordsDo) {
  auto c = support::RealConsole("en");
  Ok(*c, "call MenuController.StartNewGame");
  Ok(*c, "frames 1");  // the game scene is built, its first frame not yet run
  // A retune of the catalogue is what the entry then says.
  Ok(*c, "set MealDrinksController.shopMealDrinks[1].satiety 0.37");
  Ok(*c, "set MealDrinksController.shopMealDrinks[1].SatietyPlus true");
  Ok(*c, "set MealDrinksController.shopMealDrinks[1].HealthRandom false");
  Ok(*c, "set MealDrinksController.shopMealDrinks[1].SatietyRandom false");
  Ok(*c, "set MealDrinksController.shopMealDrinks[1].MoodRandom false");
  Ok(*c, "set MealDrinksController.shopMealDrinks[1].bottles 1");  // one bottle, said as one
  Ok(*c, "set MealDrinksController.shopMealDrinks[1].BottlesPlus true");
  Ok(*c, "frames 1");
  EXPECT_NE(DataOf(*c, "#mealRow1", "effects").find("+37 % satiety"), std::string::npos)
      << DataOf(*c, "#mealRow1", "effects");
  EXPECT_NE(DataOf(*c, "#mealRow1", "effects").find("+1 bottle"), std::string::npos);
  EXPECT_EQ(DataOf(*c, "#mealRow1", "effects").find("+1 bottles"), std::string::npos);
  // A job's pay and costs are its ranges.
  const Json job = Get(*c, "JobController.shopJob[2]");
  const std::string effects = DataOf(*c, "#jobRow2", "effects");
  EXPECT_NE(effects.find("+" + std::to_string(job["minMoney"].get<int>()) + "–" +
                         std::to_string(job["maxMoney"].get<int>()) + " ₽"),
            std::string::npos)
      << effects;
  EXPECT_NE(effects.find("% mood"), std::string::npos) << effects;
  EXPECT_NE(DataOf(*c, "#jobRow3", "effects").find("risk of arrest"), std::string::npos);
  EXPECT_EQ(DataOf(*c, "#jobRow0", "needs"), "");  // open to everybody
}

TEST(ItemFacts, RequirementsAreMarkedMetAsThePossessionsCome) {
  auto c = support::RealConsole("en");
  support::NewLife(*c);
  EXPECT_EQ(DataOf(*c, "#jobRow4", "needs"), "✗ numbers|✗ sneakers");
  EXPECT_EQ(DataOf(*c, "#jobRow8", "needs"), "✗ vocational school|✗ car|✗ flat");
  Ok(*c, "set ThingsController.Nums true");
  Ok(*c, "set ThingsController.FlatRent true");  // a rented flat serves as well
  Ok(*c, "frames 1");
  EXPECT_EQ(DataOf(*c, "#jobRow4", "needs"), "✓ numbers|✗ sneakers");
  EXPECT_EQ(DataOf(*c, "#jobRow8", "needs"), "✗ vocational school|✗ car|✓ flat");
  // What the marks say is what the job's own test decides.
  Ok(*c, "set ThingsController.Sneakers true");
  Ok(*c, "frames 1");
  EXPECT_EQ(DataOf(*c, "#jobRow4", "needs"), "✓ numbers|✓ sneakers");
  const Json before = Get(*c, "GameController.MoneyValue");
  Ok(*c, "call JobController.BuyBttn1 4");
  EXPECT_GT(Get(*c, "GameController.MoneyValue").get<int64_t>(), before.get<int64_t>());
}

// Every other shop: what an entry says comes from its record as it is now.
TEST(ItemFacts, EveryShopSaysWhatItsRecordsDo) {
  auto c = support::RealConsole("en");
  support::NewLife(*c);
  auto money = [&](const std::string& path) { return game::GroupDigits(Int(*c, path)); };
  struct Case {
    std::string row, key, want;
  } cases[] = {
      // A course brings respect each time; an education brings none of its own.
      {"#studyRow7", "effects", "+" + money("StudyController.shopStudy[7].respect") + " respect"},
      {"#studyRow0", "effects", ""},
      // Subscriptions and incomes say what comes every day or month, with its charge.
      {"#healthRow6", "effects",
       "every day: +4 % health · −3 % satiety · +3 % mood · −" +
           money("HealthController.shopHealth[6].cost") + " ₽"},
      {"#mealRow10", "effects",
       "every day: +5 % health · +5 % satiety · +10 % mood · −" +
           money("MealDrinksController.shopMealDrinks[10].costDollar") + " $"},
      {"#businessRow0", "effects",
       "every day: +" + money("BusinessController.shopBusiness[0].bottle") + " bottles"},
      {"#businessRow2", "effects",
       "every month: +" + money("BusinessController.shopBusiness[2].money") + " ₽"},
      {"#governmentRow0", "effects",
       "+" + money("GovernmentController.shopGovernment[0].money") + " ₽"},
      // Requirements, each marked as the shop's own test finds it.
      {"#transportRow1", "needs", "✗ tent"},
      {"#studyRow4", "needs", "✗ car"},
      {"#studyRow5", "needs", "✗ Maybach"},
      {"#healthRow2", "needs", "✗ sneakers"},
      {"#businessRow2", "needs", "✗ flat"},
      {"#businessRow4", "needs", "✗ office"},
      {"#propertyRow4", "needs",
       "✗ respect " + money("ThePropertyController.shopProperty[4].respectNeed")},
  };
  for (const Case& k : cases) EXPECT_EQ(DataOf(*c, k.row, k.key), k.want) << k.row << " " << k.key;
}

// A mark turns as the possession comes, and says what the purchase then decides.
TEST(ItemFacts, MarksFollowTheShopsOwnTests) {
  auto c = support::RealConsole("en");
  support::NewLife(*c);
  Ok(*c, "set GameController.MoneyValue 1000000");
  const int64_t before = Int(*c, "GameController.MoneyValue");
  Ok(*c, "call TransportController.BuyBtton 1");  // the bike, with no tent to keep it in
  EXPECT_EQ(Int(*c, "GameController.MoneyValue"), before);
  struct Case {
    std::string set, row, want;
  } cases[] = {
      {"ThingsController.Tent true", "#transportRow1", "✓ tent"},
      {"ThingsController.LadaCar true", "#studyRow4", "✓ car"},
      {"ThingsController.FlatRent true", "#businessRow2", "✓ flat"},  // a rented flat will do
      {"GameController.RespectValue " +
           std::to_string(Int(*c, "ThePropertyController.shopProperty[4].respectNeed")),
       "#propertyRow4", "✓ respect 800"},
  };
  for (const Case& k : cases) {
    Ok(*c, "set " + k.set);
    Ok(*c, "frames 1");
    EXPECT_EQ(DataOf(*c, k.row, "needs"), k.want) << k.set;
  }
  Ok(*c, "call TransportController.BuyBtton 1");
  EXPECT_LT(Int(*c, "GameController.MoneyValue"), before);
  EXPECT_TRUE(support::Flag(*c, "ThingsController.Bike"));
}

// The magic shop's wonders say what their purchase does; the amulet's odds are those the odds
// panel shows once it is worn, and both follow the record's switch.
TEST(ItemFacts, TheWondersSayWhatTheirPurchaseDoes) {
  auto c = support::RealConsole("en");
  support::NewLife(*c);
  EXPECT_EQ(DataOf(*c, "#magicRow0", "effects"), "tells your fated age");
  EXPECT_EQ(DataOf(*c, "#magicRow2", "effects"), "no fated age any more");
  const std::string amulet = DataOf(*c, "#magicRow1", "effects");
  Ok(*c, "set ThingsController.Amulet true");
  Ok(*c, "set GameController.RespectValue 100");
  Ok(*c, "call OddsView.OpenOdds");
  Ok(*c, "frames 1");
  // "… a fine with a chance of 30.30%, fine …": the chance the odds panel works out.
  auto chance = [](const std::string& text) {
    const std::string from = "a fine with a chance of ";
    const size_t at = text.find(from);
    return at == std::string::npos
               ? ""
               : text.substr(at + from.size(), text.find('%', at) - at - from.size() + 1);
  };
  const std::string food = chance(Get(*c, "#oddsFoodTheft")["text"].get<std::string>());
  const std::string medicine = chance(Get(*c, "#oddsMedicineTheft")["text"].get<std::string>());
  ASSERT_FALSE(food.empty());
  EXPECT_EQ(amulet, "food theft: a fine with a chance of " + food +
                        " · medicine theft: a fine with a chance of " + medicine);
  // A record that grants no amulet says nothing of one.
  auto retuned = support::RealConsole("en");
  Ok(*retuned, "call MenuController.StartNewGame");
  Ok(*retuned, "frames 1");  // the game scene is built, its first frame not yet run
  Ok(*retuned, "set MagicShopController.shopMagic[1].AmuletText false");
  Ok(*retuned, "frames 1");
  EXPECT_EQ(DataOf(*retuned, "#magicRow1", "effects"), "");
}

TEST(ItemFacts, RussianFacts) {
  auto c = support::RealConsole("ru");
  support::NewLife(*c);
  EXPECT_EQ(DataOf(*c, "#jobRow4", "needs"), "✗ цифры|✗ кроссовки");
  EXPECT_NE(DataOf(*c, "#jobRow2", "effects").find("% настроение"), std::string::npos);
}

}  // namespace
