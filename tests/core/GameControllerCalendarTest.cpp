// The calendar: quarter-days make days, days months, months years; the daily draw of the magic
// shop; the age text.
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

TEST(GameControllerCalendar, OnlyTheFourthQuarterStartsADay) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  Cmd(*c, "log");
  Ok(*c, "rng fresh 5");
  for (int quarter = 1; quarter <= 3; ++quarter) {
    Ok(*c, "call GameController.DayLive 1");
    EXPECT_EQ(Get(*c, "GameController._dayPart"), quarter);
  }
  EXPECT_EQ(Get(*c, "GameController.currDayLive"), 0);
  EXPECT_EQ(Cmd(*c, "log"), "[]");  // no draw before the day is complete
  Ok(*c, "call GameController.DayLive 1");
  EXPECT_EQ(Get(*c, "GameController._dayPart"), 0);
  EXPECT_EQ(Get(*c, "GameController.currDayLive"), 1);
  EXPECT_EQ(Cmd(*c, "log"), Json::array({"Секретная лавка = 1, а выпало = 5"}).dump());
  Ok(*c, "frames 1");
  EXPECT_EQ(Text(*c, "#line2Text.text"), "18 лет 1 дней");
}

TEST(GameControllerCalendar, ADrawOfOneOpensTheMagicShopForTheDay) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  auto day = [&](int draw) {
    Ok(*c, "rng fresh " + std::to_string(draw));
    for (int i = 0; i < 4; ++i) Ok(*c, "call GameController.DayLive 1");
  };
  struct Step {
    int draw;
    bool open;
  } days[] = {{0, false}, {1, true}, {1, true}, {19, false}, {2, false}};
  for (const Step& d : days) {
    Ok(*c, "set #MagicShopImageFilled.fill 0.3");
    day(d.draw);
    EXPECT_EQ(Get(*c, "#MagicShop.shown"), d.open) << d.draw;
    EXPECT_EQ(Get(*c, "#MagicShopImageFilled.fill").dump(), d.open ? "1" : "0.3") << d.draw;
  }
}

TEST(GameControllerCalendar, ThirtyDaysMakeAMonthAndTwelveMonthsAYear) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  for (int i = 0; i < 120; ++i) Ok(*c, "call GameController.DayLive 1");
  EXPECT_EQ(Get(*c, "GameController.currDayLive"), 30);
  Ok(*c, "frames 1");
  // The frame of the rollover still shows the thirtieth day; the next one shows day 0.
  EXPECT_EQ(Get(*c, "GameController.currDayLive"), 0);
  EXPECT_EQ(Get(*c, "GameController._month"), 1);
  EXPECT_EQ(Text(*c, "GameController.DayLiveValue"), "18 лет 30 дней");
  Ok(*c, "frames 1");
  EXPECT_EQ(Text(*c, "GameController.DayLiveValue"), "18 лет 0 дней");
  EXPECT_EQ(Get(*c, "GameController._month"), 1);

  Ok(*c, "set GameController._month 11");
  Ok(*c, "set GameController.currDayLive 30");
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "GameController._year"), 19);
  EXPECT_EQ(Get(*c, "GameController._month"), 0);
  EXPECT_EQ(Get(*c, "GameController.currDayLive"), 0);
  Ok(*c, "frames 1");
  EXPECT_EQ(Get(*c, "GameController._year"), 19);
}

// Actions handled before any frame (a burst of presses, a script) reach a month's last day and go
// on: the calendar must come out as if a frame had run between every two of them.
TEST(GameControllerCalendar, PressesWithoutFramesRollTheCalendarAsFramesWould) {
  struct Case {
    int quarters;
    int day, month, year;
  } cases[] = {
      {121, 0, 1, 18},   // the first quarter after a month's end
      {124, 1, 1, 18},   // a whole day past it
      {244, 1, 2, 18},   // two months
      {1444, 1, 0, 19},  // a year: the twelfth month's end is a birthday
  };
  for (const Case& k : cases) {
    auto run = [&](bool frameAfterEach) {
      auto c = support::RealConsole("en");
      NewLife(*c);
      Ok(*c, "set GameController.MoneyValue 100000000");
      Ok(*c, "set ThingsController.FlatRent true");
      Ok(*c, "set GameController.RespectValue 1000000");
      for (int i = 0; i < k.quarters; ++i) {
        Ok(*c, "call GameController.DayLive 1");
        if (frameAfterEach) Ok(*c, "frames 1");
      }
      Ok(*c, "frames 1");
      return Json::array({Get(*c, "GameController.currDayLive"), Get(*c, "GameController._month"),
                          Get(*c, "GameController._year"), Get(*c, "GameController.MoneyValue")});
    };
    const Json withFrames = run(true);
    const Json without = run(false);
    EXPECT_EQ(without, withFrames) << k.quarters << " quarters";
    EXPECT_EQ(withFrames[0], k.day) << k.quarters;
    EXPECT_EQ(withFrames[1], k.month) << k.quarters;
    EXPECT_EQ(withFrames[2], k.year) << k.quarters;
    EXPECT_LT(withFrames[3].get<int64_t>(), 100000000) << "the monthly charges were made";
  }
}

TEST(GameControllerCalendar, AgeTextInEachLanguage) {
  struct Case {
    const char* language;
    int year, day;
    const char* text;
  } cases[] = {
      {"ru", 18, 5, "18 лет 5 дней"},
      {"ru", 21, 1, "21 лет 1 дней"},  // the words never change with the number
      {"en", 18, 5, "18 years 5 days"},
      {"en", 99, 0, "99 years 0 days"},
  };
  for (const Case& k : cases) {
    auto c = support::RealConsole(k.language);
    NewLife(*c);
    Ok(*c, "set GameController._year " + std::to_string(k.year));
    Ok(*c, "set GameController.currDayLive " + std::to_string(k.day));
    Ok(*c, "frames 1");
    EXPECT_EQ(Text(*c, "GameController.DayLiveValue"), k.text);
    EXPECT_EQ(Text(*c, "#line2Text.text"), k.text);
  }
}

}  // namespace
