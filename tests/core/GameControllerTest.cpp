// A life on the real scenes, driven through the console: the new life, the frame loop and its
// end-of-life rules, the panels, and the start-up check of the message table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/GameController.h"
#include "platform/Localization.h"
#include "platform/TempDir.h"
#include "support/GameConsole.h"

namespace {

using platform::Json;
using support::Cmd;
using support::Get;
using support::NewLife;
using support::Ok;
using support::Text;

// No draw is queued here, so the proposed name is checked by membership in the language's own list
// and the fated age by its range, 71 to 99. The table runs the same life in both languages because
// the name list and the wording of the age differ between them.
TEST(GameController, NewLifeStartsOnTheStreetAtEighteen) {
  struct Case {
    const char* language;
    const char* names;
    const char* ageText;
  } cases[] = {
      {"ru", "Names", "18 лет 0 дней"},
      {"en", "NamesEN", "18 years 0 days"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.language);
    auto c = support::RealConsole(k.language);
    NewLife(*c);
    EXPECT_EQ(Get(*c, "GameController._year"), 18);
    const int64_t fated = Get(*c, "GameController.dayToDie").get<int64_t>();
    EXPECT_GE(fated, 71);
    EXPECT_LE(fated, 99);
    const Json names = Get(*c, std::string("GameController.") + k.names);
    EXPECT_GE(names.size(), 30u);
    const std::string name = Text(*c, "GameController.Name");
    EXPECT_NE(std::find(names.begin(), names.end(), Json(name)), names.end()) << name;
    // The same name has to reach both the start panel's placeholder and the first status line;
    // checking the field alone would not notice a widget left unset.
    EXPECT_EQ(Text(*c, "#NamePlaceHolder.text"), name);
    EXPECT_EQ(Text(*c, "#line1Text.text"), name);
    EXPECT_EQ(Text(*c, "#line2Text.text"), k.ageText);
    EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), true);
    for (const char* amount : {"BottlesValue", "MoneyValue", "DollarsValue", "RespectValue"})
      EXPECT_EQ(Get(*c, std::string("GameController.") + amount), 0) << amount;
    for (const char* counter :
         {"#bottlebar", "#rublebar", "#dollarbar", "#line3Text", "#line4Text", "#line7Text"})
      EXPECT_EQ(Text(*c, std::string(counter) + ".text"), "0") << counter;
    // A bar's fill is a fraction from 0 to 1, so 1 is a full bar.
    for (const char* bar : {"#imgHealthBar", "#imgSatietybar", "#imgMoodbar"})
      EXPECT_EQ(Get(*c, std::string(bar) + ".fill"), 1) << bar;
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
    EXPECT_EQ(Get(*c, "#MagicShopImageFilled.shown"), false);
    EXPECT_EQ(Get(*c, "#btnBonus.shown"), true);
    // 10000 is the resting value of the end-of-life count. The countdown tests below measure
    // against it.
    EXPECT_EQ(Get(*c, "GameController.timeLeft"), 10000);
  }
}

// A pause writes the save. If it comes before the game scene's first frame, that frame finds a
// save belonging to a life that has not been set up yet, and must still treat the life as a new
// one: age drawn, name proposed, start panel open. A continued life would show no start panel.
TEST(GameController, APauseBeforeTheFirstFrameDoesNotSkipTheNewLife) {
  auto c = support::RealConsole("ru");
  Ok(*c, "call MenuController.StartNewGame");
  Ok(*c, "frames 1");  // the game scene is built, its first frame not yet run
  // Asserted rather than expected: in any other scene the pause below would test something else.
  ASSERT_EQ(Cmd(*c, "scene"), "\"GameScene\"");
  Ok(*c, "event pause");
  EXPECT_EQ(Cmd(*c, "prefs has SV"), "true");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "GameController._year"), 18);
  // The fated age is drawn while the life is set up, so a value under 71 would mean that the setup
  // was skipped.
  const int64_t fated = Get(*c, "GameController.dayToDie").get<int64_t>();
  EXPECT_GE(fated, 71);
  EXPECT_NE(Text(*c, "GameController.Name"), "");
  EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), true);
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
}

TEST(GameController, NameAndFatedAgeComeFromTheFreshDraws) {
  // Both ends of the fated age are reachable, and each name of the list can be proposed.
  struct Case {
    // The draws are listed in the order the new life takes them: first an index into the name
    // list, then the fated age itself with no offset. The row {33, 99} thus picks the name at
    // index 33 and gives a dayToDie of exactly 99.
    int nameDraw, fatedDraw;
    const char* name;
  } cases[] = {{0, 71, "Алексей"}, {33, 99, "Юрий"}};
  for (const Case& k : cases) {
    auto c = support::RealConsole("ru");
    // Queued before NewLife, because starting the life is what consumes the draws.
    Ok(*c, "rng fresh " + std::to_string(k.nameDraw) + " " + std::to_string(k.fatedDraw));
    NewLife(*c);
    EXPECT_EQ(Text(*c, "GameController.Name"), k.name);
    EXPECT_EQ(Get(*c, "GameController.dayToDie"), k.fatedDraw);
  }
  auto c = support::RealConsole("en");
  NewLife(*c);
  // Queued after NewLife this time, so that the button takes the 3 and not the setup of the life.
  // Index 3 of the English list is Bob.
  Ok(*c, "rng fresh 3");
  Ok(*c, "press #btnAnotherName");
  EXPECT_EQ(Text(*c, "GameController.Name"), "Bob");
  EXPECT_EQ(Text(*c, "#NamePlaceHolder.text"), "Bob");
}

// The slider limits the starting age to 18 to 60: 75 ends as 60 and 10 as 18, both in the year and
// in the slider's text. Leaving it untouched has to give the lower end.
TEST(GameController, StartingAgeFollowsTheSlider) {
  struct Case {
    const char* slide;  // nullptr: not touched
    int year;
    const char* sliderText;
  } cases[] = {
      {nullptr, 18, "18"}, {"25", 25, "25"},
      {"60", 60, "60"},    {"75", 60, "60"},  // the slider holds its range
      {"10", 18, "18"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.slide ? k.slide : "untouched");
    auto c = support::RealConsole("ru");
    NewLife(*c);
    if (k.slide) Ok(*c, std::string("slide #ageSlider ") + k.slide);
    Ok(*c, "press #btnStartLife");
    Ok(*c, "frames 1");
    EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), false);
    EXPECT_EQ(Get(*c, "GameController._year"), k.year);
    EXPECT_EQ(Text(*c, "#SliderText.text"), k.sliderText);
    EXPECT_EQ(Text(*c, "#line2Text.text"), std::to_string(k.year) + " лет 0 дней");
  }
}

// Calling OnValueChanged directly goes round the slider's own 18 to 60 limit, so the raw number
// reaches the conversion to a 32-bit age. Fractions are cut toward zero, -3.9 giving -3 and not
// -4, and 1e30 stops at the largest int. In C++ a plain cast of such a value is undefined
// behaviour. The text shows the number as passed, before any cutting.
TEST(GameController, SliderValuesOutsideTheAgesTypeDoNotWrap) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  struct Case {
    const char* value;
    int64_t year;
    const char* text;
  } cases[] = {
      {"25.7", 25, "25.7"},
      {"-3.9", -3, "-3.9"},
      {"1e30", INT32_MAX, "1E+30"},
      {"-1e30", INT32_MIN, "-1E+30"},
  };
  for (const Case& k : cases) {
    Ok(*c, std::string("call GameController.OnValueChanged ") + k.value);
    EXPECT_EQ(Get(*c, "GameController._year"), k.year) << k.value;
    EXPECT_EQ(Text(*c, "#SliderText.text"), k.text) << k.value;
  }
}

// Amounts are grouped in threes up to eleven digits; the twelve digits of 100000000000 come out
// ungrouped. A minus sign takes the place of one more digit on the left: before a full group it is
// split off, as in "- 123", while before the lone 1 of a million it stays attached. The rouble
// rows are beyond 32 bits, so they also check the width of the field.
TEST(GameController, AmountsAreShownGroupedEveryFrame) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  struct Case {
    const char* field;
    const char* value;
    const char* widget;
    const char* shown;
  } cases[] = {
      {"MoneyValue", "5000000000", "#rublebar", "5 000 000 000"},
      {"MoneyValue", "99999999999", "#line3Text", "99 999 999 999"},
      {"MoneyValue", "100000000000", "#rublebar", "100000000000"},
      {"DollarsValue", "-123", "#dollarbar", "- 123"},
      {"DollarsValue", "-1000000", "#line4Text", "-1 000 000"},
      {"BottlesValue", "999", "#bottlebar", "999"},
      {"BottlesValue", "1000", "#bottlebar", "1 000"},
      {"RespectValue", "1234567", "#line7Text", "1 234 567"},
  };
  // All rows share one life, so amounts set by earlier rows remain. Each row reads just the widget
  // of the amount it has set.
  for (const Case& k : cases) {
    Ok(*c, std::string("set GameController.") + k.field + " " + k.value);
    // Setting the field does not touch the widget by itself; the text is compared after a frame
    // has had the chance to rewrite it.
    Ok(*c, "frames 1");
    EXPECT_EQ(Text(*c, std::string(k.widget) + ".text"), k.shown) << k.field << " " << k.value;
  }
  // Relies on the last row having left RespectValue at 1234567. A row added after it that changes
  // respect would break this line.
  EXPECT_EQ(Text(*c, "GameController.respectbar"), "1 234 567");
}

TEST(GameController, MessageTableHoldsEachKeysTextInTheCurrentLanguage) {
  // Paired with MessageKeys() by position: the field at index i must hold the text of the key at
  // index i. A new message needs its field inserted here at the same place as its key.
  const char* fields[] = {"isBought",
                          "HaventEnoughMoney",
                          "StoleEat",
                          "StoleHealth",
                          "CurrencyRUB",
                          "CurrencyDOLLAR",
                          "YouRan",
                          "NeedFlat",
                          "Sneekers",
                          "RespectHavent",
                          "LearnNumbers",
                          "FinishSchool",
                          "FinishPTY",
                          "FinishMGY",
                          "FinishOxford",
                          "BuyDriverLicense",
                          "BuyBike",
                          "BuyCar",
                          "BuyMayBach",
                          "BuyHelicopter",
                          "BuyYacht",
                          "BuyBox",
                          "BuyTent",
                          "BuyApartment",
                          "BuyCottage",
                          "BuyOffice",
                          "Immortal",
                          "Stole",
                          "HaventEnoughBottle",
                          "HealthEndReason",
                          "HealthAttention",
                          "MoodEndReason",
                          "MoodAttention",
                          "SatietyEndReason",
                          "SatietyAttention",
                          "HaventMoney",
                          "YouDie"};
  const std::vector<std::string>& keys = game::GameController::MessageKeys();
  // Has to stop the test, since the loop below indexes fields by the size of keys and would read
  // past the array if keys were longer.
  ASSERT_EQ(keys.size(), std::size(fields));
  // Pins the one spelling that differs from its field: the key ends in "k", the field
  // RespectHavent does not. Keys therefore cannot be built by putting "Other." before a field
  // name.
  EXPECT_EQ(keys[9], "Other.RespectHaventk");
  for (const char* language : {"ru", "en"}) {
    auto c = support::RealConsole(language);
    NewLife(*c);
    for (size_t i = 0; i < keys.size(); ++i)
      EXPECT_EQ(Text(*c, std::string("GameController.") + fields[i]),
                c->game().services().localization().Get(keys[i]))
          << language << " " << fields[i];
  }
}

// ---- The end of a life
// ----------------------------------------------------------------------------

TEST(GameController, CountdownOfAnEmptyBarSpeedsUp) {
  // One more countdown every frame: about sqrt(20000 / fps) seconds to the end screen.
  struct Case {
    // Where the formula comes from: after t seconds fps * t countdowns are running, each taking
    // about one per second, so the count has lost fps * t * t / 2. Setting that to 10000 gives t =
    // sqrt(20000 / fps), which is about 18.3 s at 60 fps and 25.8 s at 30. Both windows bracket
    // these values, so a change of the starting count or of the pace needs new bounds.
    int fps;
    double stillAlive, endedBy;
  } cases[] = {{60, 17.5, 19.5}, {30, 25.0, 27.5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fps);
    auto c = support::RealConsole("ru", k.fps);
    NewLife(*c);
    Ok(*c, "set #imgHealthBar.fill 0");
    Ok(*c, "seconds " + std::to_string(k.stillAlive));
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
    // The life goes on but the count must have moved already; otherwise the check above would also
    // pass with no countdown running.
    EXPECT_LT(Get(*c, "GameController.timeLeft").get<int64_t>(), 10000);
    // Time adds up across commands, so only the difference is run: 19.5 - 17.5 = 2 more seconds in
    // the 60 fps case.
    Ok(*c, "seconds " + std::to_string(k.endedBy - k.stillAlive));
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), true);
    EXPECT_EQ(Text(*c, "#textEndReason.text"), Text(*c, "GameController.HealthEndReason"));
    // Refilled, the life resumes on the next frame.
    Ok(*c, "set #imgHealthBar.fill 0.5");
    Ok(*c, "frames 1");
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
    EXPECT_EQ(Get(*c, "GameController.timeLeft"), 10000);
    // Countdowns started while the bar was empty may still be waiting at this point. Three seconds
    // give them time to come due, and the count must stay at 10000 all the same.
    Ok(*c, "seconds 3");
    EXPECT_EQ(Get(*c, "GameController.timeLeft"), 10000);
  }
}

// The end reason and the warning follow different rules: the reason is written again when a bar
// empties a second time, while the warning in the status box appears once per visit to the scene.
TEST(GameController, EachEmptyBarGivesItsReasonAndWarnsOnce) {
  struct Case {
    const char* image;
    const char* reason;
    const char* warning;
  } cases[] = {
      {"#imgHealthBar", "HealthEndReason", "HealthAttention"},
      {"#imgSatietybar", "SatietyEndReason", "SatietyAttention"},
      {"#imgMoodbar", "MoodEndReason", "MoodAttention"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.image);
    auto c = support::RealConsole("ru");
    NewLife(*c);
    const std::string reason = Text(*c, std::string("GameController.") + k.reason);
    const std::string warning = Text(*c, std::string("GameController.") + k.warning);
    // Taken before the bar is emptied, so that the difference afterwards shows exactly one showing
    // of the box, whatever it has shown already.
    const int64_t playsBefore = Get(*c, "#statusBox").value("plays", 0);
    // Beyond the range on purpose: the image holds its fill between 0 and 1, so -0.2 reads back as
    // 0 here and 1.3 as 1 further down.
    Ok(*c, std::string("set ") + k.image + ".fill -0.2");
    EXPECT_EQ(Get(*c, std::string(k.image) + ".fill"), 0);
    Ok(*c, "frames 1");
    // Cmd returns the console's raw JSON reply, quotes included, so the expected text is dumped to
    // JSON before comparing.
    EXPECT_EQ(Cmd(*c, "status"), Json(warning).dump());
    EXPECT_EQ(Get(*c, "#statusBox").value("plays", 0), playsBefore + 1);
    EXPECT_EQ(Text(*c, "#textEndReason.text"), reason);
    // Refilled and emptied again in the same visit: the reason again, the warning not.
    Ok(*c, std::string("set ") + k.image + ".fill 1.3");
    EXPECT_EQ(Get(*c, std::string(k.image) + ".fill"), 1);
    Ok(*c, "frames 1");
    // Blanked so that finding the reason again below proves it was written anew and is not left
    // over from the first time.
    Ok(*c, "set #textEndReason.text \"\"");
    Ok(*c, "press #btnGambleGames");  // refused: a message of its own in the status box
    const std::string refusal = Cmd(*c, "status");
    // The status box now holds the refusal, so a repeated warning would overwrite it and show up
    // in the comparison. Three frames are run in case it came later than the first.
    Ok(*c, std::string("set ") + k.image + ".fill 0");
    Ok(*c, "frames 3");
    EXPECT_EQ(Cmd(*c, "status"), refusal);
    EXPECT_EQ(Text(*c, "#textEndReason.text"), reason);
  }
}

// Debt in either currency writes its own reason but keeps putting the count back, so the end
// screen does not come, not even when a bar is empty as well.
TEST(GameController, DebtHoldsTheCountdownButNeverEndsTheLifeByItself) {
  struct Case {
    const char* money;
    const char* dollars;
    bool barEmpty;
  } cases[] = {
      {"-1", "0", false},
      {"0", "-1", false},
      {"-5000000000", "-5", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.money) + " " + k.dollars);
    auto c = support::RealConsole("ru");
    NewLife(*c);
    Ok(*c, std::string("set GameController.MoneyValue ") + k.money);
    Ok(*c, std::string("set GameController.DollarsValue ") + k.dollars);
    if (k.barEmpty) Ok(*c, "set #imgMoodbar.fill 0");
    // Twice the 20 seconds within which an empty bar ends the life in
    // FromTheMenuToTheEndScreenAndBack, on a console made the same way.
    Ok(*c, "seconds 40");
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
    // Reset every frame: only one frame's worth of decrements ever counts.
    EXPECT_GT(Get(*c, "GameController.timeLeft").get<int64_t>(), 10000 - 100);
    // With a bar empty too, the bar may write its own reason later in the frame.
    const std::string reason = Text(*c, "#textEndReason.text");
    EXPECT_TRUE(reason == Text(*c, "GameController.HaventMoney") ||
                (k.barEmpty && reason == Text(*c, "GameController.MoodEndReason")))
        << reason;
  }
}

TEST(GameController, FatedAgeEndsTheLifeWhateverTheBars) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  const int64_t fated = Get(*c, "GameController.dayToDie").get<int64_t>();
  // One year short of the fated age must still be alive, which fixes the boundary: the life ends
  // on reaching dayToDie, not before.
  Ok(*c, "set GameController._year " + std::to_string(fated - 1));
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
  // The year's last day rolls over into the fated age.
  Ok(*c, "set GameController._month 11");
  // Month 11 and day 30 are the last values before a rollover, so the next frame carries the day
  // into the month and the month into the year.
  Ok(*c, "set GameController.currDayLive 30");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "GameController._year"), fated);
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), true);
  EXPECT_EQ(Text(*c, "#textEndReason.text"), Text(*c, "GameController.YouDie"));
  // Blanked to show that the end by age is decided anew on the next frame: the reason comes back
  // although no bar was emptied and the date was not touched again.
  Ok(*c, "set #textEndReason.text \"\"");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), true);
  EXPECT_EQ(Text(*c, "#textEndReason.text"), Text(*c, "GameController.YouDie"));
}

TEST(GameController, FromTheMenuToTheEndScreenAndBack) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "press #btnStartLife");
  Ok(*c, "event pause");  // a save exists now
  EXPECT_EQ(Cmd(*c, "prefs has SV"), "true");
  Ok(*c, "set #imgSatietybar.fill 0");
  Ok(*c, "seconds 20");
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), true);
  EXPECT_EQ(Cmd(*c, "status"), Json(Text(*c, "GameController.SatietyAttention")).dump());
  // Ending the life deletes the save at once, but the change of scene waits for the frames that
  // follow. The controller therefore still exists right after the press and is gone once the menu
  // is there.
  Ok(*c, "press #btnEndLife");
  EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
  EXPECT_NE(c->game().services().Instance<game::GameController>(), nullptr);
  Ok(*c, "frames 2");
  EXPECT_EQ(Cmd(*c, "scene"), "\"MainMenu\"");
  EXPECT_EQ(Get(*c, "#buttonContinueGame.enabled"), false);
  // Gone with its scene, rather than left pointing at the scene's widgets.
  EXPECT_EQ(c->game().services().Instance<game::GameController>(), nullptr);
  // A second life in the same process. The first one ended with an empty satiety bar, and none of
  // that may carry over.
  NewLife(*c);
  EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), true);
  EXPECT_EQ(Get(*c, "#imgSatietybar.fill"), 1);
}

TEST(GameController, CountersAtTheirLimitsStayThere) {
  // The console reaches every counter; none of them may wrap (signed overflow).
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "set GameController._dayPart 2147483647");
  // DayLive adds its argument to _dayPart. At the largest int the sum has no room, and the value
  // must stay where it is.
  Ok(*c, "call GameController.DayLive 1");
  EXPECT_EQ(Get(*c, "GameController._dayPart"), INT32_MAX);
  // With _dayPart at 3 one more part completes the day, so this step carries into currDayLive,
  // which is already at its limit.
  Ok(*c, "set GameController._dayPart 3");
  Ok(*c, "set GameController.currDayLive 2147483647");
  Ok(*c, "call GameController.DayLive 1");
  EXPECT_EQ(Get(*c, "GameController.currDayLive"), INT32_MAX);
  Ok(*c, "set GameController._dayPart -2147483648");
  Ok(*c, "call GameController.DayLive -1");
  EXPECT_EQ(Get(*c, "GameController._dayPart"), INT32_MIN);
  Ok(*c, "set GameController.currDayLive 0");
  // A month past the last makes the frame carry into the year, the next counter that has no room
  // left.
  Ok(*c, "set GameController._month 12");
  Ok(*c, "set GameController._year 2147483647");
  Ok(*c, "set GameController.dayToDie 2147483647");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "GameController._year"), INT32_MAX);
  // A countdown waiting while its count is pushed to the bottom.
  Ok(*c, "set #imgHealthBar.fill 0");
  Ok(*c, "frames 1");
  Ok(*c, "set GameController.timeLeft -2147483648");
  // Health is refilled and mood emptied in the same go: with no bar empty the frame would put the
  // count back to 10000, and the lowest int would be gone before a waiting countdown could
  // subtract from it.
  Ok(*c, "set #imgHealthBar.fill 1");
  Ok(*c, "set #imgMoodbar.fill 0");
  Ok(*c, "seconds 1.5");
  // No value is compared for the count; the step passes if the console has met no failure. Signed
  // overflow is undefined in C++, so any particular number would prove little.
  EXPECT_FALSE(c->failed());
}

// ---- Panels
// ---------------------------------------------------------------------------------------

TEST(GameController, EachOpenerTogglesItsOwnPanel) {
  struct Case {
    const char* opener;  // a button, or an operation when the entrance is hidden
    const char* panel;
  } cases[] = {
      {"press #btnTrade", "panelTrade"},
      {"press #btnMealandDrinks", "panelMealandDrinks"},
      {"press #btnHealth", "panelHealth"},
      {"press #btnJob", "panelJob"},
      {"press #btnTransport", "panelTransport"},
      {"press #btnTheProperty", "panelTheProperty"},
      {"press #btnCourse", "panelCourse"},
      {"press #btnBusiness", "panelBusiness"},
      {"press #btnGoverment", "panelGoverment"},
      {"call GameController.panelMagicShopOpenClick", "panelMagicShop"},
      {"press #btnGambleGames", "panelGambleGames"},
  };
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "press #btnStartLife");
  // Needed by the gambling row, which is refused at 300 respect or less.
  Ok(*c, "set GameController.RespectValue 301");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.panel);
    const std::string shown = std::string("#") + k.panel + ".shown";
    Ok(*c, k.opener);
    EXPECT_EQ(Get(*c, shown), true);
    EXPECT_EQ(Get(*c, "GameController.currOpenedPanel")["id"], k.panel);
    EXPECT_NE(Text(*c, std::string("#") + k.panel + "Title.text"), "");
    Ok(*c, k.opener);  // the same opener again closes it, and it stays the last opened
    EXPECT_EQ(Get(*c, shown), false);
    EXPECT_EQ(Get(*c, "GameController.currOpenedPanel")["id"], k.panel);
    // Opened a third time so that the close button has something to hide; the second press had
    // closed the panel already.
    Ok(*c, k.opener);
    Ok(*c, std::string("press #") + k.panel + "Close");
    EXPECT_EQ(Get(*c, shown), false);
  }
}

TEST(GameController, GamblingNeedsMoreThanThreeHundredRespect) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  // Gives currOpenedPanel a known value. A refused opening must leave it at panelJob, or a later
  // close would act on a panel that was not opened.
  Ok(*c, "press #btnJob");
  // 300 itself is refused and 301 accepted, so the comparison is strictly greater. The refusal
  // names the threshold after its text.
  for (int respect : {0, 300}) {
    Ok(*c, "set GameController.RespectValue " + std::to_string(respect));
    Ok(*c, "press #btnGambleGames");
    EXPECT_EQ(Get(*c, "#panelGambleGames.shown"), false);
    EXPECT_EQ(Cmd(*c, "status"), Json(Text(*c, "GameController.RespectHavent") + " 300").dump());
    EXPECT_EQ(Get(*c, "GameController.currOpenedPanel")["id"], "panelJob");
  }
  Ok(*c, "set GameController.RespectValue 301");
  Ok(*c, "press #btnGambleGames");
  EXPECT_EQ(Get(*c, "#panelGambleGames.shown"), true);
}

TEST(GameController, CloseHidesOnlyThePanelOpenedLast) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "call GameController.currPanelClose");  // nothing opened yet: nothing happens
  Ok(*c, "press #btnJob");
  // Opening a second panel leaves the first one shown. Just the latest is remembered, so the close
  // below hides panelHealth and does not go on to panelJob.
  Ok(*c, "press #btnHealth");
  Ok(*c, "call GameController.currPanelClose");
  EXPECT_EQ(Get(*c, "#panelHealth.shown"), false);
  EXPECT_EQ(Get(*c, "#panelJob.shown"), true);
  // The exchange opened twice: open, then closed again.
  Ok(*c, "press #btnTrade");
  Ok(*c, "press #btnTrade");
  EXPECT_EQ(Get(*c, "#panelTrade.shown"), false);
  EXPECT_EQ(Get(*c, "#panelJob.shown"), true);
}

TEST(GameController, LeavingWithoutSavingKeepsTheLastSave) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Ok(*c, "set GameController.MoneyValue 10");
  // Losing focus saves the life, with 10 roubles. The 99 set next exists in the running life
  // alone, and leaving through btnLeave drops it.
  Ok(*c, "event blur");
  Ok(*c, "set GameController.MoneyValue 99");
  Ok(*c, "press #btnLeave");
  Ok(*c, "frames 2");
  EXPECT_EQ(Cmd(*c, "scene"), "\"MainMenu\"");
  Ok(*c, "press #buttonContinueGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Get(*c, "GameController.MoneyValue"), 10);
  Ok(*c, "set GameController.MoneyValue 99");
  // The counterpart: the same 99, left through the saving button, is what Continue brings back.
  Ok(*c, "press #btnSaveAndLeave");
  Ok(*c, "frames 2");
  Ok(*c, "press #buttonContinueGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Get(*c, "GameController.MoneyValue"), 99);
  // The start panel belongs to a new life; a continued one goes straight on.
  EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), false);
}

// ---- Start-up
// -------------------------------------------------------------------------------------

TEST(GameController, StartupStopsWithOneMessageNamingEveryMissingText) {
  platform::TempDir dir;
  dir.MakeFolder("Localization");
  // Two tables make two kinds of gap. Other.Stole is in neither, so it lacks both languages.
  // Other.YouDie is in the table without an English column, so it lacks English alone.
  std::string full = "Key,Russian,English\n";
  std::string russianOnly = "Key,Russian\n";
  for (const std::string& key : game::GameController::MessageKeys()) {
    if (key == "Other.Stole") continue;  // in no language
    if (key == "Other.YouDie")
      russianOnly += key + ",Умер\n";
    else
      full += key + ",ru,en\n";
  }
  // Not one of the message keys, so the loop above does not write it.
  full += "Core.SaveSetAside,ru,en\n";
  dir.Write("Localization/a.csv", full);
  dir.Write("Localization/b.csv", russianOnly);
  console::ConsoleOptions options;
  options.game.assetsDir = dir.path();
  options.game.memoryPrefs = true;
  options.game.languageCode = "ru";
  // The constructor itself must throw StartupError. Being told of one gap per start would not be
  // enough: all three must stand in the same message, each as the key with its language in
  // brackets.
  try {
    console::Console c(std::move(options));
    FAIL() << "started with texts missing";
  } catch (const app::StartupError& e) {
    const std::string what = e.what();
    for (const char* missing :
         {"Other.Stole (Russian)", "Other.Stole (English)", "Other.YouDie (English)"})
      EXPECT_NE(what.find(missing), std::string::npos) << what;
    // The other half of the check: a text that is present must not be reported, neither the
    // Russian half of a half-filled key nor a complete one.
    EXPECT_EQ(what.find("Other.YouDie (Russian)"), std::string::npos) << what;
    EXPECT_EQ(what.find("Other.isBought"), std::string::npos) << what;
  }
}

}  // namespace
