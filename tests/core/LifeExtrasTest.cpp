// The magic shop's purchases outlive a reload: the amulet and the known fated age beside the
// save record, eternal life read from the fated age the record keeps. Old saves, without the
// extra key, load as before; an unreadable extra key is kept aside and costs nothing else.
#include <gtest/gtest.h>

#include <string>

#include "core/LifeExtras.h"
#include "platform/Json.h"
#include "support/GameConsole.h"

namespace {

using support::Cmd;
using support::Get;
using support::NewLife;
using support::Ok;

void SaveLeaveContinue(console::Console& c) {
  Ok(c, "press #btnSaveAndLeave");
  Ok(c, "frames 2");
  Ok(c, "press #buttonContinueGame");
  Ok(c, "frames 2");
  ASSERT_EQ(Cmd(c, "scene"), "\"GameScene\"");
}

TEST(LifeExtras, MagicPurchasesSurviveContinue) {
  auto c = support::RealConsole("en");
  NewLife(*c);
  Ok(*c, "set GameController.MoneyValue 600000000");
  for (int item = 0; item < 3; ++item)
    Ok(*c, "call MagicShopController.BuyBtton " + std::to_string(item));
  ASSERT_EQ(Get(*c, "ThingsController.Amulet"), true);
  ASSERT_EQ(Get(*c, "ThingsController.InfiniteLife"), true);
  const platform::Json money = Get(*c, "GameController.MoneyValue");
  SaveLeaveContinue(*c);
  EXPECT_EQ(Get(*c, "ThingsController.DateToDie"), true);
  EXPECT_EQ(Get(*c, "ThingsController.Amulet"), true);
  EXPECT_EQ(Get(*c, "ThingsController.InfiniteLife"), true);
  // Eternal life is not sold a second time.
  Ok(*c, "frames 1");
  Ok(*c, "call MagicShopController.BuyBtton 2");
  EXPECT_EQ(Get(*c, "GameController.MoneyValue"), money);
  // The record itself is still the 44 members.
  const std::string sv = Cmd(*c, "prefs get SV");
  EXPECT_EQ(platform::ParseJson(platform::ParseJson(sv).get<std::string>()).size(), 44u);
}

TEST(LifeExtras, AnOldSaveLoadsWithoutThem) {
  auto c = support::RealConsole("en");
  Ok(*c,
     "prefs set SV {\"sYear\": 30, \"sDayToDie\": 99999999, \"sHealthValue\": 1, "
     "\"sSatietyValue\": 1, \"sMoodValue\": 1}");
  Ok(*c, "call MenuController.ContinueGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Get(*c, "GameController._year"), 30);
  EXPECT_EQ(Get(*c, "ThingsController.Amulet"), false);
  EXPECT_EQ(Get(*c, "ThingsController.DateToDie"), false);
  EXPECT_EQ(Get(*c, "ThingsController.InfiniteLife"), true);
}

TEST(LifeExtras, AnUnreadableKeyIsKeptAsideAndTheLifeLoads) {
  for (const char* bad :
       {"not json", "[1]", "{\"sAmulet\": 2}", "{\"sAmulet\": true}", "{\"sSomething\": 1}"}) {
    SCOPED_TRACE(bad);
    auto c = support::RealConsole("en");
    Ok(*c,
       "prefs set SV {\"sYear\": 30, \"sDayToDie\": 80, \"sHealthValue\": 1, "
       "\"sSatietyValue\": 1, \"sMoodValue\": 1}");
    Ok(*c, std::string("prefs set SV.extra ") + bad);
    Ok(*c, "call MenuController.ContinueGame");
    Ok(*c, "frames 2");
    EXPECT_EQ(Get(*c, "GameController._year"), 30);
    EXPECT_EQ(Get(*c, "ThingsController.Amulet"), false);
    EXPECT_EQ(Cmd(*c, "prefs get SV.extra.corrupt"), platform::Json(bad).dump());
  }
  game::LifeExtras e;
  EXPECT_TRUE(game::LifeExtras::Read("{\"sDateToDie\": 1, \"sAmulet\": 0, \"sRules\": \"hard\"}", e)
                  .empty());
  EXPECT_EQ(e.sDateToDie, 1);
  EXPECT_EQ(e.sRules, "hard");
}

// What is kept beside the save goes with it: a new life after "End this life", "Delete save" or
// "New game" must not find the last life's amulet, rules or exchange day waiting under its key.
// The records across lives stay.
TEST(LifeExtras, GoWithTheSaveWhenTheLifeEndsOrItsSaveIsDeleted) {
  for (const char* way : {"end", "delete", "new game"}) {
    SCOPED_TRACE(way);
    auto c = support::RealConsole("en");
    NewLife(*c);
    Ok(*c, "set GameController.MoneyValue 600000");
    Ok(*c, "call MagicShopController.BuyBtton 1");
    ASSERT_EQ(Get(*c, "ThingsController.Amulet"), true);
    Ok(*c, "press #btnSaveAndLeave");
    Ok(*c, "frames 2");
    ASSERT_EQ(Cmd(*c, "prefs has SV.extra"), "true");
    Ok(*c, "prefs set Records {}");
    if (std::string(way) == "end") {
      Ok(*c, "call MenuController.ContinueGame");
      Ok(*c, "frames 2");
      Ok(*c, "call GameController.LoseGame");
      Ok(*c, "frames 1");
    } else if (std::string(way) == "delete") {
      Ok(*c, "call MenuController.DeleteSave");
    } else {
      Ok(*c, "call MenuController.StartNewGame");
      Ok(*c, "frames 2");
      EXPECT_EQ(Get(*c, "ThingsController.Amulet"), false);
    }
    EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
    EXPECT_EQ(Cmd(*c, "prefs has SV.extra"), "false");
    EXPECT_EQ(Cmd(*c, "prefs has Records"), "true");
  }
}

}  // namespace
