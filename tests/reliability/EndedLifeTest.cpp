// A life the player has left, or one not yet begun, is never written back by a later event.
#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "platform/Json.h"
#include "support/GameConsole.h"

namespace {

using support::Cmd;
using support::Get;
using support::Ok;

// A pause before the game scene's first frame saves the new life whole.
TEST(EndedLife, ASaveBeforeTheGameScenesFirstFrameIsAWholeLife) {
  for (const char* event : {"event pause", "event blur", "event quit"}) {
    SCOPED_TRACE(event);
    auto c = support::RealConsole("en");
    Ok(*c, "call MenuController.StartNewGame");
    Ok(*c, "frames 1");  // the scene change: the game scene exists, its first frame is to come
    ASSERT_EQ(Cmd(*c, "scene"), "\"GameScene\"");
    Ok(*c, event);
    const platform::Json saved = platform::ParseJson(Cmd(*c, "prefs get SV"));
    ASSERT_TRUE(saved.is_string());
    game::GameController::Save record;
    ASSERT_TRUE(game::GameController::ReadSave(saved.get<std::string>(), record).empty());
    EXPECT_EQ(record.sName, Get(*c, "GameController.Name"));
    EXPECT_NE(record.sName, "");
    EXPECT_EQ(record.sYear, 18);
    EXPECT_GE(record.sDayToDie, 71);
  }
  // Continued, it is the same hero, alive.
  auto c = support::RealConsole("en");
  Ok(*c, "call MenuController.StartNewGame");
  Ok(*c, "frames 1");
  Ok(*c, "event pause");
  const platform::Json name = Get(*c, "GameController.Name");
  Ok(*c, "frames 1");
  support::ReenterGame(*c);
  EXPECT_EQ(Get(*c, "GameController.Name"), name);
  Ok(*c, "seconds 1");
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
}

TEST(EndedLife, AnEventInTheFrameOfLeavingDoesNotSaveTheLifeBack) {
  const struct {
    const char* leave;
    bool saved;  // whether a save of the life is kept
  } leaves[] = {
      {"call GameController.LoseGame", false},
      {"call GameController.panelLevelMainMenu", true},
  };
  for (const auto& leave : leaves)
    for (const char* event : {"event pause", "event blur", "event quit"}) {
      SCOPED_TRACE(std::string(leave.leave) + ", then " + event);
      auto c = support::RealConsole("en");
      support::NewLife(*c);
      Ok(*c, "set GameController.MoneyValue 111");
      Ok(*c, "event pause");  // the save the player left behind
      Ok(*c, "set GameController.MoneyValue 222");
      Ok(*c, leave.leave);
      Ok(*c, event);
      EXPECT_EQ(Cmd(*c, "prefs has SV"), leave.saved ? "true" : "false");
      if (leave.saved) {
        EXPECT_NE(Cmd(*c, "prefs get SV").find("\\\"sMoneyValue\\\":111"), std::string::npos)
            << Cmd(*c, "prefs get SV");
      }
    }
}

}  // namespace
