// The three vital bars and the character sheet on the real scene.
#include <gtest/gtest.h>

#include <string>

#include "support/GameConsole.h"

namespace {

using platform::Json;
using support::Cmd;
using support::Get;
using support::NewLife;
using support::Ok;
using support::Text;

// Each bar is driven past both ends of its range: 1.3 must be held at 1 and -0.2 at 0. Emptying a
// bar has no effect inside the setter; the warning and the countdown of timeLeft come from the
// frames that follow.
TEST(VitalBar, SettersClampAndAnEmptyBarActsOnTheNextFrame) {
  struct Case {
    const char* setter;
    const char* image;
    const char* warning;
  } cases[] = {
      {"Healthbar.SetHealth", "#imgHealthBar", "HealthAttention"},
      {"Satietybar.SetSatiety", "#imgSatietybar", "SatietyAttention"},
      {"Moodbar.SetMood", "#imgMoodbar", "MoodAttention"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.setter);
    auto c = support::RealConsole("ru");
    NewLife(*c);
    Ok(*c, std::string("call ") + k.setter + " 0.4");
    // Compared as printed text, so a widened float such as 0.4000000059604645 would not pass.
    EXPECT_EQ(Get(*c, std::string(k.image) + ".fill").dump(), "0.4");
    Ok(*c, std::string("call ") + k.setter + " 1.3");
    EXPECT_EQ(Get(*c, std::string(k.image) + ".fill"), 1);
    Ok(*c, std::string("call ") + k.setter + " -0.2");
    EXPECT_EQ(Get(*c, std::string(k.image) + ".fill"), 0);
    // No frame has run since the bar was emptied, so the status is still an empty JSON string.
    EXPECT_EQ(Cmd(*c, "status"), "\"\"");
    Ok(*c, "frames 1");
    // Cmd answers in JSON, so the plain warning text is dumped too, to get the same quotes and
    // escapes.
    EXPECT_EQ(Cmd(*c, "status"), Json(Text(*c, std::string("GameController.") + k.warning)).dump());
    // At most 10000: the first frame may or may not have taken anything off yet. After two more
    // seconds the value must really have fallen.
    EXPECT_LT(Get(*c, "GameController.timeLeft").get<int64_t>(), 10001);
    Ok(*c, "seconds 2");
    EXPECT_LT(Get(*c, "GameController.timeLeft").get<int64_t>(), 10000);
  }
}

TEST(VitalBar, TwoEmptyBarsEachWarnAndTheReasonIsOneOfTheirs) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "set #imgHealthBar.fill 0");
  Ok(*c, "set #imgMoodbar.fill 0");
  Ok(*c, "frames 1");
  const std::string reason = Text(*c, "#textEndReason.text");
  // Both bars run out in the same frame, so either reason may be the one left standing.
  EXPECT_TRUE(reason == Text(*c, "GameController.HealthEndReason") ||
              reason == Text(*c, "GameController.MoodEndReason"))
      << reason;
  // The flag drops for the two bars that are empty and stays up for satiety, which is not.
  EXPECT_EQ(Get(*c, "Healthbar.textAttention"), false);
  EXPECT_EQ(Get(*c, "Moodbar.textAttention"), false);
  EXPECT_EQ(Get(*c, "Satietybar.textAttention"), true);
  // Two countdowns a frame end the life sooner than one: sqrt(20000 / 120) ≈ 13 seconds.
  Ok(*c, "seconds 14");
  // By the same formula a single countdown would need sqrt(20000 / 60) ≈ 18 seconds, so an end
  // within 14 shows that both bars are counting.
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), true);
}

TEST(CharacterSheet, ShowsTheHeroAsTheCountersDo) {
  auto c = support::RealConsole("en");
  NewLife(*c);
  Ok(*c, "set GameController.Name \"Vince\"");
  Ok(*c, "set GameController.MoneyValue 1234567");
  Ok(*c, "set GameController.DollarsValue 1000");
  Ok(*c, "set GameController.RespectValue 300");
  Ok(*c, "set GameController.currDayLive 12");
  Ok(*c, "frames 1");
  struct Line {
    const char* widget;
    const char* text;
  } lines[] = {
      {"#line1Text", "Vince"},     {"#line2Text", "18 years 12 days"},
      {"#line3Text", "1 234 567"}, {"#line4Text", "1 000"},
      {"#line5Text", ""},  // no transport yet
      {"#line6Text", ""},  // nor a home
      {"#line7Text", "300"},
  };
  for (const Line& l : lines)
    EXPECT_EQ(Text(*c, std::string(l.widget) + ".text"), l.text) << l.widget;
  // Ties the sheet to the counters on the main screen, so the digit grouping cannot change in one
  // and not the other.
  EXPECT_EQ(Text(*c, "#line3Text.text"), Text(*c, "#rublebar.text"));
  EXPECT_EQ(Text(*c, "#line4Text.text"), Text(*c, "#dollarbar.text"));
}

}  // namespace
