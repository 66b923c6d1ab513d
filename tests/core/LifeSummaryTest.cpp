/*
 * Plays whole lives through ShopsGame and checks what is told about them afterwards: the journal's
 * totals, the summary on the end screen, the shared text and the records kept across lives.
 * ScriptedLife makes changes of several kinds and finishes with Die, so tests that use it begin on
 * the end screen. The journal's entries, its totals and the purse must all agree on the same net
 * amounts. The last test checks the choice of Russian plural forms by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Localized.h"
#include "platform/Share.h"
#include "shops/ShopsGame.h"

namespace {

using shops::Json;
using shops::NoEffects;
using shops::ShopsGame;
using shops::With;

// Ends the life the way old age does: the fated age reached, the end screen up on the next frame.
void Die(ShopsGame& g) {
  // Setting the age to the fated one lets the game find the end by itself, so the end screen is
  // filled in by the usual path.
  g.Set("GameController._year", g.Int("GameController.dayToDie"));
  g.Ok("frames 2");
  // A failed ASSERT leaves only this helper; the test that called it carries on.
  ASSERT_TRUE(g.Flag("#restoreGameEnd.shown"));
}

// Entries hold signed changes, so the sum is the net change. The member must be an integer in each
// entry.
int64_t Sum(const Json& entries, const char* member) {
  int64_t sum = 0;
  for (const Json& e : entries) sum += e[member].get<int64_t>();
  return sum;
}

// A short life of many kinds of change, each press followed by a frame as a player's are.
void ScriptedLife(ShopsGame& g) {
  g.Ok("press #btnStartLife");
  g.Set("GameController.RespectValue", 1000);
  // The purse is set directly, yet the test expects the journal's sum to equal the balance, so
  // this change has to be journalled too.
  g.Set("GameController.MoneyValue", 50000);
  // Owning the rented flat is what gives the month's end a rent to charge.
  g.Own("FlatRent");
  g.Ok("frames 1");
  // The order matters: a panel is opened before its buttons are pressed and closed before the next
  // one opens.
  const char* presses[] = {"#btnJob",
                           "#work1",
                           "#work2",
                           "#work0",
                           "#work0",
                           "#panelJobClose",
                           "#btnTrade",
                           "#btnBottleSellAll",
                           "#btnMoneySell10",
                           "#btnDollarSell50",
                           "#panelTradeClose",
                           "#btnMealandDrinks",
                           "#buyMeal2",
                           "#buyMeal1",
                           "#panelMealandDrinksClose"};
  for (const char* p : presses) {
    g.Ok(std::string("press ") + p);
    g.Ok("frames 1");
  }
  // A month's end with the rent, then the end of the life.
  g.Set("GameController.currDayLive", 30);
  g.Ok("frames 1");
  Die(g);
}

TEST(LifeSummary, ItsTotalsAddUpToTheJournalsChangesOverAScriptedLife) {
  ShopsGame g;
  ScriptedLife(g);
  const Json entries = g.Get("Journal.entries");
  ASSERT_LT(entries.size(), 500u);  // every change of the life is still in the journal
  const Json t = g.Get("Journal.totals");
  int64_t roubles = 0, dollars = 0;
  // Totals are grouped by kind of change; members that are not objects carry no sums and are
  // passed over. Income and spending are kept apart as positive amounts, so the net is in minus
  // out.
  for (auto it = t.begin(); it != t.end(); ++it)
    if (it->is_object()) {
      roubles += (*it)["roublesIn"].get<int64_t>() - (*it)["roublesOut"].get<int64_t>();
      dollars += (*it)["dollarsIn"].get<int64_t>() - (*it)["dollarsOut"].get<int64_t>();
    }
  EXPECT_EQ(Sum(entries, "roubles"), g.Money());  // a new life starts with nothing
  EXPECT_EQ(roubles, g.Money());
  EXPECT_EQ(Sum(entries, "dollars"), g.Dollars());
  EXPECT_EQ(dollars, g.Dollars());
  EXPECT_EQ(Sum(entries, "bottles"), g.Bottles());
  // These three guard against an empty life, for which all the sums above would agree at zero.
  EXPECT_GT(t["jobs"]["roublesIn"].get<int64_t>(), 0);
  EXPECT_GT(t["rent"]["roublesOut"].get<int64_t>(), 0);
  EXPECT_GT(t["exchange"]["dollarsIn"].get<int64_t>(), 0);

  // The summary shows those totals, digit for digit.
  const std::string text = g.Text("LifeSummary.text");
  const std::string jobs =
      "работа: " + game::Signed(t["jobs"]["roublesIn"].get<int64_t>()) + " " + g.Rub();
  EXPECT_NE(text.find(jobs), std::string::npos) << text;
  // The total for spending is positive, but the summary prints it with a minus, hence the
  // negation.
  const std::string rent =
      "аренда: " + game::Signed(-t["rent"]["roublesOut"].get<int64_t>()) + " " + g.Rub();
  EXPECT_NE(text.find(rent), std::string::npos) << text;
  EXPECT_NE(text.find(g.Text("#textEndReason.text")), std::string::npos) << text;
  // The first summary line on screen is the text's second line. With "ab\ncde\nf" the breaks are
  // at 2 and 6, so substr(3, 6 - 2 - 1) gives "cde".
  EXPECT_EQ(
      g.Text("#summaryLine0.text"),
      text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n') - 1));
}

TEST(LifeSummary, TheShareActionPutsThePlainTextOnTheClipboard) {
  ShopsGame g;
  ScriptedLife(g);
  g.Ok("press #btnShareSummary");
  auto& clipboard = dynamic_cast<platform::MemoryShare&>(g.console().game().share()).clipboard;
  EXPECT_EQ(clipboard, g.Text("LifeSummary.text"));
  // The screen's markup must not reach the clipboard.
  EXPECT_EQ(clipboard.find("<b>"), std::string::npos);
  EXPECT_TRUE(g.Flag("#summaryShared.shown"));
  EXPECT_EQ(g.Text("#summaryShared.text"), "Итоги скопированы в буфер обмена");
}

TEST(LifeRecords, SurviveEndThisLifeAndDeleteSaveAndANewOneIsAnnounced) {
  ShopsGame g;
  g.Ok("press #btnStartLife");
  g.Ok("frames 1");
  Die(g);
  EXPECT_FALSE(g.Flag("#summaryRecord0.shown"));  // the first life sets no record to beat
  g.Ok("press #btnEndLife");
  g.Ok("frames 1");
  ASSERT_EQ(g.Cmd("scene"), "\"MainMenu\"");
  EXPECT_EQ(g.Cmd("prefs has Records"), "true");
  g.Ok("call MenuController.DeleteSave");
  // Deleting the save clears the life but has to leave the records, which belong to no single
  // life.
  EXPECT_EQ(g.Cmd("prefs has Records"), "true");
  g.Ok("press #btnRecords");
  EXPECT_EQ(g.Text("#recordLine0.text"), "Сыграно жизней: 1");

  // A second life, longer than the first.
  g.Ok("call MenuController.StartNewGame");
  g.Ok("frames 2");
  g.Ok("press #btnStartLife");
  // A free meal without effects can be bought again and again, so the purchases do nothing but
  // pass time.
  g.Set("MealDrinksController.shopMealDrinks[2]", With(NoEffects(), {{"cost", 0}}));
  g.Ok("press #btnMealandDrinks");
  // Each purchase takes a quarter of a day, so eight make the 2 days expected below. Die moves the
  // age to the fated year, yet the record says 0 years: it goes by time lived, not by age.
  for (int i = 0; i < 8; ++i) {
    g.Ok("press #buyMeal2");
    g.Ok("frames 1");
  }
  Die(g);
  EXPECT_TRUE(g.Flag("#summaryRecord0.shown"));
  EXPECT_EQ(g.Text("#summaryRecord0.text"), "Новый рекорд: самая долгая жизнь!");
  g.Ok("press #btnEndLife");
  g.Ok("frames 1");
  g.Ok("press #btnRecords");
  EXPECT_EQ(g.Text("#recordLine0.text"), "Сыграно жизней: 2");
  EXPECT_EQ(g.Text("#recordLine1.text"), "Самая долгая жизнь: 0 лет 2 дня");
}

TEST(LifeRecords, UnreadableRecordsAreSetAsideAndThePlayerIsTold) {
  ShopsGame g;
  // The records button is on the main menu, so the new life is left first.
  g.Ok("call GameController.panelLevelMainMenu");
  g.Ok("frames 1");
  // Valid JSON with a member of the wrong type, so it is the reading of the record that fails, not
  // the parsing.
  g.Ok("prefs set Records {\"version\": 1, \"livesPlayed\": \"many\"}");
  g.Ok("press #btnRecords");
  EXPECT_TRUE(g.Flag("#recordsNotice.shown"));
  EXPECT_NE(g.Text("#recordsNotice.text").find("Records.corrupt"), std::string::npos);
  EXPECT_EQ(g.Cmd("prefs get Records.corrupt"),
            Json("{\"version\": 1, \"livesPlayed\": \"many\"}").dump());
  // After the bad text is set aside, counting starts from an empty record.
  EXPECT_EQ(g.Text("#recordLine0.text"), "Сыграно жизней: 0");
}

TEST(Localized, RussianPluralsFollowTheNumber) {
  // The last two digits decide before the last one: 11 to 14, and so 111 and 112, take Many, while
  // 21 and 101 take One. The sign is ignored, and INT64_MIN, which has no positive counterpart in
  // 64 bits, ends in 08 and takes Many.
  const struct {
    int64_t n;
    const char* form;
  } cases[] = {{0, "Many"},   {1, "One"},    {2, "Few"},   {4, "Few"},
               {5, "Many"},   {11, "Many"},  {12, "Many"}, {14, "Many"},
               {21, "One"},   {22, "Few"},   {25, "Many"}, {101, "One"},
               {111, "Many"}, {112, "Many"}, {-1, "One"},  {INT64_MIN, "Many"}};
  for (const auto& c : cases)
    EXPECT_EQ(game::PluralKey("K", c.n), std::string("K.") + c.form) << c.n;
}

}  // namespace
