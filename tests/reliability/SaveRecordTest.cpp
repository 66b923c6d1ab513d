// A save is accepted only if the game can go on from it: the calendar's own ranges hold.
#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "support/GameConsole.h"

namespace {

using support::Cmd;
using support::Get;
using support::Ok;

TEST(SaveRecord, TheCalendarsRangesAreThoseItKeepsBetweenFrames) {
  const struct {
    const char* text;
    bool loads;
  } cases[] = {
      {R"({"sDay":30,"sMonth":11,"sYear":30,"sDayToDie":90})", true},
      {R"({"sDay":0,"sMonth":0,"sYear":30,"sDayToDie":90})", true},
      {R"({"sDay":30,"sMonth":12,"sYear":30,"sDayToDie":90})", false},
      {R"({"sDay":31,"sMonth":0,"sYear":30,"sDayToDie":90})", false},
      {R"({"sDay":-1,"sMonth":0,"sYear":30,"sDayToDie":90})", false},
      {R"({"sDay":0,"sMonth":-1,"sYear":30,"sDayToDie":90})", false},
      // At or past the fated age: the life loads and ends on screen.
      {R"({"sDay":3,"sMonth":4,"sYear":90,"sDayToDie":90})", true},
      {R"({"sDay":3,"sMonth":4,"sYear":95,"sDayToDie":90})", true},
  };
  for (const auto& k : cases) {
    game::GameController::Save record;
    EXPECT_EQ(game::GameController::ReadSave(k.text, record).empty(), k.loads) << k.text;
  }
}

// A month's last day, saved in its last month: the next day is a new year, and the life goes on
// saving and loading from there.
TEST(SaveRecord, TheLastDayOfAYearRollsOverAndSavesAgain) {
  auto c = support::RealConsole("en");
  Ok(*c, R"(prefs set SV {"sDay":30,"sMonth":11,"sYear":30,"sDayToDie":90})");
  Ok(*c, "call MenuController.ContinueGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Get(*c, "GameController._year"), 31);
  EXPECT_EQ(Get(*c, "GameController._month"), 0);
  Ok(*c, "event pause");
  support::ReenterGame(*c);
  EXPECT_EQ(Cmd(*c, "prefs has SV.corrupt"), "false");
  EXPECT_EQ(Get(*c, "GameController._year"), 31);
  EXPECT_EQ(Get(*c, "GameController._month"), 0);
}

TEST(SaveRecord, ASaveAtTheFatedAgeLoadsAndEnds) {
  auto c = support::RealConsole("en");
  Ok(*c, R"(prefs set SV {"sDay":3,"sMonth":4,"sYear":90,"sDayToDie":90,"sName":"Ivan"})");
  Ok(*c, "call MenuController.ContinueGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Cmd(*c, "prefs has SV.corrupt"), "false");
  EXPECT_EQ(Get(*c, "GameController.Name"), "Ivan");
  EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), false);
  EXPECT_EQ(Get(*c, "GameController.restoreGameEnd.shown"), true);
}

}  // namespace
