// The main menu on the real scenes: the language, continuing, starting afresh, deleting, quitting.
#include <gtest/gtest.h>

#include <string>

#include "frontend/MenuController.h"
#include "support/GameConsole.h"

namespace {

using platform::Json;
using support::Cmd;
using support::Get;
using support::Ok;
using support::Text;

// Only the Russian code among these gives Russian; the other codes, the empty one included, fall
// to English. Each case needs its own console, because the system language is given when the
// console is made.
TEST(MenuController, LanguageFollowsTheSystemLanguage) {
  struct Case {
    const char* code;
    bool russian;
    const char* title;
  } cases[] = {
      {"ru_RU.UTF-8", true, "Уличная жизнь"},
      {"uk", false, "Streetlife"},
      {"de-DE", false, "Streetlife"},
      {"en", false, "Streetlife"},
      {"", false, "Streetlife"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    auto c = support::RealConsole(k.code);
    Ok(*c, "frames 1");
    EXPECT_EQ(Get(*c, "MenuController.RULang"), k.russian);
    EXPECT_EQ(Get(*c, "MenuController.ENLang"), !k.russian);
    EXPECT_EQ(Text(*c, "#menuTitle.text"), k.title);
  }
}

// A button's choice reaches into the life started from that menu, but the next menu goes back to
// the system language, here Russian.
TEST(MenuController, TheLanguageIsChosenAgainOnEveryReturnToTheMenu) {
  auto c = support::RealConsole("ru");
  Ok(*c, "press #btnEnglish");
  EXPECT_EQ(Text(*c, "#btnNewGame.text"), "New life");
  support::NewLife(*c);
  // The game scene reads the flags of the menu that is gone.
  EXPECT_EQ(Text(*c, "#line2Text.text"), "18 years 0 days");
  EXPECT_EQ(Text(*c, "#btnStartLife.text"), "Begin");
  const Json names = Get(*c, "GameController.NamesEN");
  // The test does not fix which name the life gets, so it asks only that the name is in the
  // English list.
  EXPECT_NE(std::find(names.begin(), names.end(), Get(*c, "GameController.Name")), names.end());
  Ok(*c, "press #btnLeave");
  Ok(*c, "frames 1");
  EXPECT_EQ(Cmd(*c, "scene"), "\"MainMenu\"");
  EXPECT_EQ(Get(*c, "MenuController.RULang"), true);
  EXPECT_EQ(Get(*c, "MenuController.ENLang"), false);
  EXPECT_EQ(Text(*c, "#btnNewGame.text"), "Новая жизнь");
  Ok(*c, "press #btnEnglish");
  Ok(*c, "press #btnRussian");
  EXPECT_EQ(Text(*c, "#btnNewGame.text"), "Новая жизнь");
  EXPECT_FALSE(c->failed());
}

// The steps share one console and build on each other. What counts is that SV exists, not what it
// holds: an empty object already enables the button.
TEST(MenuController, ContinueFollowsTheSave) {
  auto c = support::RealConsole("ru");
  // An uncommon colour, so the check can tell that disabling changes only the alpha, from 1 to
  // 0.5, and that enabling brings the full colour back.
  Ok(*c, "set #buttonContinueGame.color [0.2, 0.4, 0.6, 1]");
  struct Step {
    const char* command;
    bool enabled;
  } steps[] = {
      {"frames 1", false},
      {"prefs set SV {}", true},
      {"press #btnDeleteSave", false},
      {"prefs set SV {\"sYear\": 20}", true},
  };
  for (const Step& s : steps) {
    Ok(*c, s.command);
    // The button is checked after a frame has run, which gives the menu the chance to notice the
    // changed save.
    Ok(*c, "frames 1");
    EXPECT_EQ(Get(*c, "#buttonContinueGame.enabled"), s.enabled) << s.command;
    EXPECT_EQ(Get(*c, "#buttonContinueGame.color"),
              Json::parse(s.enabled ? "[0.2, 0.4, 0.6, 1]" : "[0.2, 0.4, 0.6, 0.5]"))
        << s.command;
  }
  Ok(*c, "press #buttonContinueGame");
  Ok(*c, "frames 2");
  // 20 comes from the save of the last step; a new life would show 18.
  EXPECT_EQ(Get(*c, "GameController._year"), 20);
}

TEST(MenuController, ContinueIsRefusedWithoutASave) {
  auto c = support::RealConsole("ru");
  Ok(*c, "frames 1");
  EXPECT_EQ(Cmd(*c, "press #buttonContinueGame"),
            "error: not pressable: buttonContinueGame is disabled");
  EXPECT_EQ(Cmd(*c, "scene"), "\"MainMenu\"");
}

// The save is looked for before any frame runs, so the press itself must have removed it. Year 50
// differs from the starting 18, which shows below that nothing of the old life was loaded.
TEST(MenuController, ANewGameDeletesTheSaveAtOnce) {
  auto c = support::RealConsole("ru");
  Ok(*c, "prefs set SV {\"sYear\": 50, \"sDayToDie\": 90}");
  // Reads off what was logged so far, so that the exact comparison below meets only the lines of
  // the press. The quit test does the same.
  Cmd(*c, "log");
  Ok(*c, "press #btnNewGame");
  EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
  EXPECT_EQ(Cmd(*c, "log"), Json::array({"SV - deleted"}).dump());
  Ok(*c, "frames 2");
  EXPECT_EQ(Get(*c, "GameController._year"), 18);
  EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), true);
}

TEST(MenuController, QuitEndsTheApplication) {
  auto c = support::RealConsole("ru");
  Cmd(*c, "log");
  Ok(*c, "press #btnQuit");
  EXPECT_TRUE(c->finished());
  EXPECT_EQ(Cmd(*c, "log"), Json::array({"Quit"}).dump());
}

// Goes from menu to game twice, since the carrier must still be found under the same id after a
// return to the menu, and the console must not have failed on the way.
TEST(MenuController, TheLocalizationCarrierOutlivesTheMenu) {
  auto c = support::RealConsole("ru");
  support::NewLife(*c);
  EXPECT_EQ(Get(*c, "#Localization")["id"], "Localization");
  Ok(*c, "call GameController.panelLevelMainMenu");
  Ok(*c, "frames 1");
  support::NewLife(*c);
  EXPECT_EQ(Get(*c, "#Localization")["id"], "Localization");
  EXPECT_FALSE(c->failed());
}

}  // namespace
