#include <gtest/gtest.h>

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

}  // namespace
