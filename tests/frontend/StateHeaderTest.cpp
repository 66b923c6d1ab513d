// The header: the changes it publishes beside each value, the alarm of an empty bar with the
// seconds it predicts, and the menu's delete button that answers only with a save.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/StateHeader.h"
#include "support/GameConsole.h"

namespace {

using platform::Json;
using support::Cmd;
using support::Get;
using support::NewLife;
using support::Ok;
using support::Text;

std::string DataOf(console::Console& c, const std::string& object, const std::string& key) {
  Json j = Get(c, object);
  if (!j.contains("data") || !j["data"].contains(key)) return "";
  return j["data"][key].get<std::string>();
}

TEST(StateHeader, EachChangeIsPublishedBesideItsValue) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  EXPECT_EQ(DataOf(*c, "#rublebar", "change"), "");  // a new life is no change
  struct Step {
    const char* command;
    const char* object;
    const char* change;
  } steps[] = {
      {"set GameController.MoneyValue 35", "#rublebar", "+35 ₽"},
      {"set GameController.MoneyValue 12035", "#rublebar", "+12 000 ₽"},
      {"set GameController.MoneyValue -965", "#rublebar", "−13 000 ₽"},
      {"set GameController.DollarsValue -7", "#dollarbar", "−7 $"},
      {"set GameController.BottlesValue 4", "#bottlebar", "+4"},
      {"set GameController.RespectValue 1500", "#headerRespect", "+1 500"},
      {"set #imgSatietybar.fill 0.9", "#imgSatietybar", "−10 %"},
      {"set #imgMoodbar.fill 0.996", "#imgMoodbar", ""},  // rounds to the same 100 %
  };
  std::string changes;
  for (const Step& s : steps) {
    Ok(*c, s.command);
    Ok(*c, "frames 1");
    if (*s.change) {
      EXPECT_EQ(DataOf(*c, s.object, "change"), s.change) << s.command;
      EXPECT_NE(DataOf(*c, s.object, "changes"), "") << s.command;
    } else {
      EXPECT_EQ(DataOf(*c, s.object, "changes"), "") << s.command;
    }
  }
  EXPECT_EQ(Text(*c, "#headerRespect.text"), "1 500");
  EXPECT_EQ(Text(*c, "#headerAge.text"), Text(*c, "#line2Text.text"));
  // The same change again counts anew, so that a shell shows it again.
  const std::string before = DataOf(*c, "#rublebar", "changes");
  Ok(*c, "set GameController.MoneyValue -930");
  Ok(*c, "frames 1");
  Ok(*c, "set GameController.MoneyValue -965");
  Ok(*c, "frames 1");
  EXPECT_EQ(DataOf(*c, "#rublebar", "change"), "−35 ₽");
  EXPECT_EQ(std::stoi(DataOf(*c, "#rublebar", "changes")), std::stoi(before) + 2);
}

TEST(StateHeader, AnEmptyBarCountsDownToTheEndScreenItPredicts) {
  for (int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    auto c = support::RealConsole("en", fps);
    NewLife(*c);
    EXPECT_EQ(DataOf(*c, "#imgHealthBar", "alarm"), "");
    Ok(*c, "set #imgHealthBar.fill 0");
    Ok(*c, "frames 1");
    const std::string first = DataOf(*c, "#imgHealthBar", "alarm");
    ASSERT_NE(first.find(" s to the end"), std::string::npos) << first;
    const int predicted = std::stoi(first);
    EXPECT_EQ(DataOf(*c, "#imgMoodbar", "alarm"), "");  // only the empty bar
    // The end screen comes within a second of the prediction, and the alarm counts down to it.
    int frames = 1, last = predicted;
    while (!Get(*c, "#restoreGameEnd.shown").get<bool>() && frames < fps * 60) {
      Ok(*c, "frames 1");
      ++frames;
      const std::string now = DataOf(*c, "#imgHealthBar", "alarm");
      ASSERT_NE(now, "");  // on for as long as the bar is empty
      EXPECT_LE(std::stoi(now), last);
      last = std::stoi(now);
    }
    const double took = static_cast<double>(frames) / fps;
    EXPECT_NEAR(took, predicted, 1.0) << first;
    Ok(*c, "set #imgHealthBar.fill 0.5");
    Ok(*c, "frames 1");
    EXPECT_EQ(DataOf(*c, "#imgHealthBar", "alarm"), "");
  }
}

TEST(StateHeader, RussianAlarm) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "set #imgMoodbar.fill 0");
  Ok(*c, "frames 1");
  EXPECT_EQ(DataOf(*c, "#imgMoodbar", "alarm"), "До конца 19 с");
}

TEST(StateHeader, SecondsToEnd) {
  // A fresh countdown at 60 fps ends after about 18.7 s; two empty bars are faster; routines
  // already running shorten it; nothing left is no time at all.
  EXPECT_NEAR(game::StateHeader::SecondsToEnd(0, 1, 60, 10000), 18.76, 0.01);
  EXPECT_LT(game::StateHeader::SecondsToEnd(0, 2, 60, 10000),
            game::StateHeader::SecondsToEnd(0, 1, 60, 10000));
  EXPECT_LT(game::StateHeader::SecondsToEnd(600, 1, 60, 10000),
            game::StateHeader::SecondsToEnd(0, 1, 60, 10000));
  EXPECT_EQ(game::StateHeader::SecondsToEnd(5, 1, 60, 0), 0);
  EXPECT_TRUE(std::isinf(game::StateHeader::SecondsToEnd(0, 0, 60, 10000)));
}

TEST(DeleteSaveButton, AnswersOnlyWithASave) {
  auto c = support::RealConsole("en");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "#btnDeleteSave.enabled"), false);
  EXPECT_EQ(Cmd(*c, "press #btnDeleteSave"), "error: not pressable: btnDeleteSave is disabled");
  Ok(*c, "prefs set SV {}");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "#btnDeleteSave.enabled"), true);
  Ok(*c, "press #btnDeleteSave");  // the console presses straight through the question
  EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "#btnDeleteSave.enabled"), false);
}

}  // namespace
