#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/KeptText.h"
#include "support/GameConsole.h"

namespace {

// The text is made again only when an input changes, and written again whenever the target no
// longer holds what the last write left, whoever wrote it.
TEST(KeptText, MakesTheTextOnlyWhenAnInputChangesAndPutsBackAnyOtherWrite) {
  platform::Object widget("w", "text");
  std::string field;
  platform::KeptText<int, std::string> onWidget, onField;
  int made = 0;
  int number = 1;
  std::string unit = "₽";
  const auto make = [&] {
    ++made;
    return std::to_string(number) + " " + unit;
  };
  const auto frame = [&] {
    onWidget.Show(&widget, make, number, unit);
    onField.Keep(field, make, number, unit);
  };

  frame();
  frame();
  EXPECT_EQ(made, 2) << "built once for each, then kept";
  EXPECT_EQ(widget.text(), "1 ₽");
  EXPECT_EQ(field, "1 ₽");

  widget.SetText("written by someone else");
  field = "written by someone else";
  frame();
  EXPECT_EQ(widget.text(), "1 ₽");
  EXPECT_EQ(field, "1 ₽");

  widget.SetColor({1, 0, 0, 1});  // another change of the widget: its text is written again
  frame();
  EXPECT_EQ(widget.text(), "1 ₽");

  struct Change {
    int number;
    const char* unit;
    const char* shown;
  } changes[] = {{2, "₽", "2 ₽"}, {2, "$", "2 $"}, {-7, "$", "-7 $"}};
  for (const Change& k : changes) {
    number = k.number;
    unit = k.unit;
    frame();
    EXPECT_EQ(widget.text(), k.shown);
    EXPECT_EQ(field, k.shown);
  }

  platform::Object other("o", "text");
  onWidget.Show(&other, make, number, unit);
  EXPECT_EQ(other.text(), "-7 $") << "another widget is a write of its own";
  onWidget.Show(nullptr, make, number, unit);  // a missing widget is skipped
}

// A kept step runs again whenever its writes could differ from what the screen holds: a new
// input, a field set by path, or any change to an object it writes, by whoever.
TEST(KeptText, AStepRunsAgainWheneverItsWritesCouldDiffer) {
  platform::Object price("price", "text"), mark("mark", "image");
  platform::KeptStep<int> step;
  int runs = 0;
  int owned = 0;
  const auto frame = [&] {
    step.Run(
        [&] {
          ++runs;
          price.SetText(owned ? "" : "100 ₽");
          mark.SetActive(owned != 0);
        },
        [&](auto& keep) {
          keep(&price);
          keep(&mark);
          keep(static_cast<const platform::Object*>(nullptr));  // a missing widget is skipped
        },
        owned);
  };
  frame();
  frame();
  EXPECT_EQ(runs, 1) << "nothing changed: skipped";

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* price;
    bool mark;
  } cases[] = {
      {"an input", [&] { owned = 1; }, "", true},
      {"the price written by someone else", [&] { price.SetText("x"); }, "", true},
      {"another facet of the mark",
       [&] {
         mark.SetColor({1, 0, 0, 1});
       },
       "", true},
      {"the mark hidden by someone else", [&] { mark.SetActive(false); }, "", true},
      {"a field set by path", [] { platform::CountFieldSetByPath(); }, "", true},
      {"the input back", [&] { owned = 0; }, "100 ₽", false},
  };
  for (const Case& k : cases) {
    const int before = runs;
    k.change();
    frame();
    EXPECT_EQ(runs, before + 1) << k.what;
    EXPECT_EQ(price.text(), k.price) << k.what;
    EXPECT_EQ(mark.activeSelf(), k.mark) << k.what;
    frame();
    EXPECT_EQ(runs, before + 1) << k.what << ": then kept";
  }
}

// In the game: every text the main screen keeps each frame comes back within a frame after a
// console command overwrites it, and follows the amount it shows.
TEST(KeptText, TheGamesKeptTextsArePutRightWithinAFrame) {
  auto c = support::RealConsole("ru");
  support::NewLife(*c);
  support::Ok(*c, "set GameController.MoneyValue 12345");
  support::Ok(*c, "set GameController.DollarsValue 67");
  support::Ok(*c, "set GameController.BottlesValue 8910");
  support::Ok(*c, "set GameController.RespectValue 4321");
  support::Ok(*c, "frames 1");
  const char* paths[] = {"#bottlebar.text",
                         "#rublebar.text",
                         "#dollarbar.text",
                         "#currMoney.text",
                         "#currDollar.text",
                         "#currBottles.text",
                         "#headerRespect.text",
                         "GameController.respectbar",
                         "GameController.DayLiveValue"};
  for (const char* path : paths) {
    const std::string shown = support::Text(*c, path);
    EXPECT_FALSE(shown.empty()) << path;
    support::Ok(*c, std::string("set ") + path + " \"x\"");
    support::Ok(*c, "frames 1");
    EXPECT_EQ(support::Text(*c, path), shown) << path;
  }
  EXPECT_EQ(support::Text(*c, "#rublebar.text"), "12 345");
  EXPECT_EQ(support::Text(*c, "GameController.respectbar"), "4 321");
  support::Ok(*c, "set GameController.MoneyValue 5000");
  support::Ok(*c, "frames 1");
  EXPECT_EQ(support::Text(*c, "#rublebar.text"), "5 000");
  EXPECT_EQ(support::Text(*c, "#currMoney.text").rfind("5 000 ", 0), 0u);
}

// In the game: the shops' prices and bought marks come back within a frame after a console
// command overwrites them, follow the possessions within a frame, and show a catalogue's text
// set by path.
TEST(KeptText, TheShopsPricesAndMarksArePutRightWithinAFrame) {
  auto c = support::RealConsole("ru");
  support::NewLife(*c);
  support::Ok(*c, "frames 1");
  const char* overwritten[][2] = {
      {"#studyPrice0.text", "\"x\""},
      {"#studyBuy0.enabled", "false"},
      {"#studyMark0.shown", "true"},
      {"#studyPrice0.shown", "false"},
      {"#transportPrice0.text", "\"x\""},
      {"#propertyPrice1.text", "\"x\""},
      {"#businessPrice0.text", "\"x\""},
      {"#businessMark0.shown", "true"},
      {"#magicPrice0.text", "\"x\""},
      {"#magicBuy0.enabled", "false"},
      {"#mealPrice0.text", "\"x\""},
      {"#barMark.shown", "true"},
      {"#barMarkText.text", "\"x\""},
      {"#secretDrinksMarkText.text", "\"x\""},
      {"#healthPrice0.text", "\"x\""},
      {"#gymMark.shown", "true"},
      {"#personTrainerMarkText.text", "\"x\""},
      {"#governmentPrice0.text", "\"x\""},
  };
  for (const auto& [path, value] : overwritten) {
    const std::string shown = support::Get(*c, path).dump();
    support::Ok(*c, std::string("set ") + path + " " + value);
    support::Ok(*c, "frames 1");
    EXPECT_EQ(support::Get(*c, path).dump(), shown) << path;
  }

  struct Possession {
    const char* flag;
    const char* button;  // "" for an entry with a mark of its own only
    const char* price;
    const char* mark;
  } possessions[] = {
      {"Nums", "#studyBuy0", "#studyPrice0", "#studyMark0"},
      {"Sneakers", "#transportBuy0", "#transportPrice0", "#transportMark0"},
      {"Tent", "#propertyBuy1", "#propertyPrice1", "#propertyMark1"},
      {"OldBomj", "#businessBuy0", "#businessPrice0", "#businessMark0"},
      {"DateToDie", "#magicBuy0", "#magicPrice0", "#magicMark0"},
      {"BuyBar", "", "", "#barMark"},
      {"SecrekDrink", "", "", "#secretDrinksMark"},
      {"Gym", "", "", "#gymMark"},
      {"PersonTrainer", "", "", "#personTrainerMark"},
  };
  for (const Possession& p : possessions) {
    for (const bool owned : {true, false}) {
      support::Ok(*c, std::string("set ThingsController.") + p.flag + (owned ? " true" : " false"));
      support::Ok(*c, "frames 1");
      const std::string what = std::string(p.flag) + (owned ? " owned" : " for sale");
      EXPECT_EQ(support::Flag(*c, std::string(p.mark) + ".shown"), owned) << what;
      if (!*p.button) continue;
      EXPECT_EQ(support::Flag(*c, std::string(p.button) + ".enabled"), !owned) << what;
      EXPECT_EQ(support::Flag(*c, std::string(p.price) + ".shown"), !owned) << what;
    }
  }
  support::Ok(*c, "set ThingsController.DateToDie true");
  support::Ok(*c, "set GameController.dayToDie 77");
  support::Ok(*c, "frames 1");
  EXPECT_EQ(support::Text(*c, "#magicMarkText0.text"), "Ты умрешь в 77 лет");
  support::Ok(*c, "set GameController.dayToDie 1000");
  support::Ok(*c, "frames 1");
  EXPECT_EQ(support::Text(*c, "#magicMarkText0.text"),
            support::Text(*c, "GameController.Immortal"));

  support::Ok(*c, "set StudyController.shopStudy[0].costText \"1 ₽\"");
  support::Ok(*c, "frames 1");
  EXPECT_EQ(support::Text(*c, "#studyPrice0.text"), "1 ₽");
}

// The bonus offer follows the money within a frame and comes back after another write.
TEST(KeptText, TheBonusOfferFollowsTheMoney) {
  auto c = support::RealConsole("ru");
  support::NewLife(*c);
  struct Offer {
    const char* money;
    const char* shown;
  } offers[] = {{"0", "Получить: + 10 000 RUB"},
                {"12345", "<b>Получить: </b>+1 230 ₽"},
                {"20000", "<b>Получить: </b>+2 000 ₽"},
                {"0", "Получить: + 10 000 RUB"}};
  for (const Offer& o : offers) {
    support::Ok(*c, std::string("set GameController.MoneyValue ") + o.money);
    support::Ok(*c, "frames 1");
    EXPECT_EQ(support::Text(*c, "#BonusPanelText.text"), o.shown) << o.money;
  }

  support::Ok(*c, "set #BonusPanelText.text \"x\"");
  support::Ok(*c, "frames 1");
  EXPECT_EQ(support::Text(*c, "#BonusPanelText.text"), "Получить: + 10 000 RUB");
}

// The home and the transport on the character sheet are the grandest rung owned, put right
// within a frame after another write, and left as they are while nothing is owned.
TEST(KeptText, TheHomeAndTransportShownFollowWhatIsOwned) {
  auto c = support::RealConsole("ru");
  support::NewLife(*c);
  const std::string bike = support::Text(*c, "TransportController.shopTransport[1].name");
  const std::string sneakers = support::Text(*c, "TransportController.shopTransport[0].name");
  const std::string box = support::Text(*c, "ThePropertyController.shopProperty[0].name");
  struct Step {
    const char* command;
    std::string transport, home;
  } steps[] = {
      {"set ThingsController.Sneakers true", sneakers, ""},
      {"set ThingsController.Bike true", bike, ""},
      {"set GameController.TransportValue \"x\"", bike, ""},
      {"set ThingsController.Box true", bike, box},
      {"set GameController.PropertValue \"x\"", bike, box},
      {"set ThingsController.Bike false", sneakers, box},
      {"set ThingsController.Sneakers false", sneakers, box},  // nothing owned: left as it is
      {"set GameController.TransportValue \"z\"", "z", box},
  };
  for (const Step& s : steps) {
    support::Ok(*c, s.command);
    support::Ok(*c, "frames 1");
    EXPECT_EQ(support::Text(*c, "GameController.TransportValue"), s.transport) << s.command;
    EXPECT_EQ(support::Text(*c, "GameController.PropertValue"), s.home) << s.command;
  }
}

}  // namespace
