/*
 * Checks which actions of a life become journal entries, what the entries and the running totals
 * hold, and how both fare through saving, loading, damage and the end of the life. The tests drive
 * a ShopsGame with presses and console commands and read Journal.entries and Journal.totals back
 * as JSON. A press writes its own entry, while amounts a test sets directly are picked up as a
 * separate entry by the next press or frame, so the order of commands decides the expected
 * indexes. The last test starts consoles on copies of the real assets with one text removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/Journal.h"
#include "platform/TempDir.h"
#include "shops/ShopsGame.h"

namespace {

using game::Journal;
using shops::Json;
using shops::NoEffects;
using shops::ShopsGame;
using shops::With;

Json Entries(ShopsGame& g) { return g.Get("Journal.entries"); }

// The entries written since `before` entries, oldest first.
std::vector<Json> Since(ShopsGame& g, size_t before) {
  // Counting from the front works while the journal has dropped none of its oldest entries, which
  // holds for the few entries a case writes. If nothing was added, the result is empty.
  Json all = Entries(g);
  std::vector<Json> out;
  for (size_t i = before; i < all.size(); ++i) out.push_back(all[i]);
  return out;
}

// The entry of `list` whose source is `source`, or null.
Json Find(const std::vector<Json>& list, const std::string& source) {
  for (const Json& e : list)
    if (e["source"] == source) return e;
  // Becomes a JSON null. Callers assert is_object() first, so a source that wrote nothing is
  // reported as such before any member is read.
  return nullptr;
}

// "Panel: Name", as the player saw them.
std::string Seen(ShopsGame& g, const std::string& title, const std::string& name) {
  return g.Text(title + ".text") + ": " + g.Text(name + ".text");
}

TEST(Journal, EachPressAndEachStepOfTheLifeIsAnEntryOfItsOwn) {
  struct Case {
    const char* what;
    // Runs first, followed by one frame; check then gets just the entries written since the case
    // began.
    std::function<void(ShopsGame&)> act;
    std::function<void(ShopsGame&, const std::vector<Json>&)> check;
  };
  const Case cases[] = {
      {"a purchase: the price, the effects, the quarter",
       [](ShopsGame& g) {
         // The row is replaced by one without effects apart from the price and 0.16 satiety, so
         // the entry's numbers do not depend on the real price list. Bars change in fractions but
         // are recorded in hundredths: 0.16 becomes 16.
         g.Set("MealDrinksController.shopMealDrinks[2]",
               With(NoEffects(), {{"cost", 30}, {"satiety", 0.16}, {"SatietyPlus", true}}));
         g.Set("GameController.MoneyValue", 100);
         g.Ok("press #btnMealandDrinks");
         g.Ok("press #buyMeal2");
       },
       [](ShopsGame& g, const std::vector<Json>& e) {
         ASSERT_EQ(e.size(), 2u);  // the money set by the test, then the meal
         EXPECT_EQ(e[1]["what"], Seen(g, "#panelMealandDrinksTitle", "#mealName2"));
         EXPECT_EQ(e[1]["source"], "food");
         EXPECT_EQ(e[1]["roubles"], -30);
         EXPECT_EQ(e[1]["satiety"], 16);
         EXPECT_EQ(e[1]["health"], 0);
         EXPECT_EQ(e[1]["quarter"], 1);
         EXPECT_EQ(e[1]["messages"], Json::array({"- 30" + g.Rub()}));
       }},
      {"a refusal: its message and no change",
       [](ShopsGame& g) {
         // No money is set beforehand, so the press is refused. It is still recorded, with its
         // message and zero changes, and takes no time: _dayPart stays 0.
         g.Ok("press #btnMealandDrinks");
         g.Ok("press #buyMeal2");
       },
       [](ShopsGame& g, const std::vector<Json>& e) {
         ASSERT_EQ(e.size(), 1u);
         EXPECT_EQ(e[0]["messages"], Json::array({g.Message("HaventEnoughMoney")}));
         EXPECT_EQ(e[0]["roubles"], 0);
         EXPECT_EQ(e[0]["satiety"], 0);
         EXPECT_EQ(g.Int("GameController._dayPart"), 0);
       }},
      {"opening a panel changes nothing and is no entry",
       [](ShopsGame& g) { g.Ok("press #btnJob"); },
       [](ShopsGame&, const std::vector<Json>& e) { EXPECT_TRUE(e.empty()); }},
      {"a shift: named by its row, paid in bottles, worn on the bars",
       [](ShopsGame& g) {
         g.Ok("press #btnJob");
         // The first three draws are the wear on health, satiety and mood, recorded as -2, -3 and
         // -4; the fourth is the pay of five bottles.
         g.Draws("0.02 0.03 0.04 5 0 0");
         g.Ok("press #work0");
       },
       [](ShopsGame& g, const std::vector<Json>& e) {
         ASSERT_EQ(e.size(), 1u);
         EXPECT_EQ(e[0]["what"], Seen(g, "#panelJobTitle", "#jobName0"));
         EXPECT_EQ(e[0]["source"], "jobs");
         EXPECT_EQ(e[0]["bottles"], 5);
         EXPECT_EQ(e[0]["health"], -2);
         EXPECT_EQ(e[0]["satiety"], -3);
         EXPECT_EQ(e[0]["mood"], -4);
         EXPECT_EQ(g.Int("Journal.totals.jobs.times"), 0);  // no money moved
       }},
      {"a shift's fine is an entry of its own, inside the shift",
       [](ShopsGame& g) {
         g.Set("GameController.MoneyValue", 1000);
         g.Set("GameController.RespectValue", 100);
         g.Ok("press #btnJob");
         // Pickpocketing: 200 roubles, then an arrest roll of 1 against odds of 40.
         g.Draws("0 0.02 0.03 0 200 0 1");
         g.Ok("press #work3");
       },
       [](ShopsGame& g, const std::vector<Json>& e) {
         ASSERT_EQ(e.size(), 3u);  // the test's money and respect, the fine, the shift
         EXPECT_EQ(e[1]["source"], "fines");
         EXPECT_EQ(e[1]["roubles"], -300);  // a quarter of 1 200
         EXPECT_EQ(e[2]["source"], "jobs");
         // The shift keeps its full pay of 200 and not the net -100, because the fine has its own
         // entry. That entry comes first, since the shift is still under way when the fine is
         // taken. The money agrees: 1000 + 200 - 300 = 900.
         EXPECT_EQ(e[2]["roubles"], 200);
         EXPECT_EQ(g.Money(), 900);
         EXPECT_EQ(g.Int("Journal.totals.fines.roublesOut"), 300);
         EXPECT_EQ(g.Int("Journal.totals.jobs.roublesIn"), 200);
         EXPECT_EQ(g.Int("Journal.totals.jobs.times"), 1);
       }},
      {"a month's end: the rent and the incomes apart",
       [](ShopsGame& g) {
         g.Own("FlatRent");
         g.Own("PassFlat");
         g.Set("BusinessController.isPassFlatPurchased", true);
         g.Set("GameController.RespectValue", 1000);
         g.Set("GameController.MoneyValue", 100000);
         // Day 30 is the last of the month, so the next frame turns it and settles both the rent
         // and the incomes.
         g.Set("GameController.currDayLive", 30);
         g.Ok("frames 1");
       },
       [](ShopsGame& g, const std::vector<Json>& e) {
         // Looked up by source and not by index, as the amounts set above make an entry too.
         const Json rent = Find(e, "rent");
         ASSERT_TRUE(rent.is_object());
         EXPECT_LT(rent["roubles"].get<int64_t>(), 0);
         const Json income = Find(e, "businesses");
         ASSERT_TRUE(income.is_object());
         EXPECT_GT(income["roubles"].get<int64_t>(), 0);
         // Entries carry a sign, totals do not: money spent is negative in the entry and positive
         // in roublesOut.
         EXPECT_EQ(g.Int("Journal.totals.rent.roublesOut"), -rent["roubles"].get<int64_t>());
         EXPECT_EQ(g.Int("Journal.totals.businesses.roublesIn"), income["roubles"].get<int64_t>());
       }},
      {"a bar running empty is an event after the press that emptied it",
       [](ShopsGame& g) {
         // Health has 0.01 left and the shift draws 0.02 of wear. The entry records what the bar
         // really lost, -1, and the bar reaching zero follows as an event with no changes of its
         // own.
         g.Vitals(0.01, 0.5, 0.5);
         g.Ok("press #btnJob");
         g.Draws("0.02 0.03 0.02 3 0 0");
         g.Ok("press #work0");
       },
       [](ShopsGame&, const std::vector<Json>& e) {
         ASSERT_EQ(e.size(), 3u);  // the test's bars, the shift, the empty bar
         EXPECT_EQ(e[1]["health"], -1);
         EXPECT_EQ(e[2]["what"], "Здоровье на нуле");
         EXPECT_EQ(e[2]["roubles"], 0);
         EXPECT_EQ(e[2]["health"], 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Ok("frames 1");  // what the fixture set up is written before the case begins
    const size_t before = Entries(g).size();
    c.act(g);
    // Some entries, such as those of a month's end, are written by the frame and not by a press,
    // so one is run before the entries are collected.
    g.Ok("frames 1");
    c.check(g, Since(g, before));
  }
}

}  // namespace

namespace {

// A meal that costs one rouble and does nothing else: as many presses as a test needs.
void OneRoubleMeal(ShopsGame& g) {
  g.Set("MealDrinksController.shopMealDrinks[2]", With(NoEffects(), {{"cost", 1}}));
  g.Ok("press #btnMealandDrinks");
}

// Saves through "Save and leave" and comes back through "Continue".
void SaveAndContinue(ShopsGame& g) {
  g.Ok("press #btnSaveAndLeave");
  g.Ok("frames 2");
  g.Ok("call MenuController.ContinueGame");
  g.Ok("frames 2");
  // A failed assertion returns from this helper alone; the calling test carries on after it.
  ASSERT_EQ(g.Cmd("scene"), "\"GameScene\"");
}

TEST(Journal, ALifePastFiveHundredEntriesKeepsItsLastEntriesAndAllItsTotalsAcrossContinue) {
  ShopsGame g;
  g.Ok("press #btnStartLife");
  g.Set("GameController.MoneyValue", 1000);
  OneRoubleMeal(g);
  // A frame after each press, as a player's presses come: the calendar turns its months there.
  for (int i = 0; i < 520; ++i) {
    // 520 presses are more than the journal keeps, so the oldest entries are dropped on the way
    // while the totals must go on counting.
    g.Ok("press #buyMeal2");
    g.Ok("frames 1");
  }
  const Json all = Entries(g);
  // Old entries are not dropped one by one: the list may grow by kSlack beyond kKept before it is
  // cut, so its size is checked as a range.
  ASSERT_GE(all.size(), Journal::kKept);
  ASSERT_LE(all.size(), Journal::kKept + Journal::kSlack);
  Json entries = Json::array();  // the last 500: what is shown and saved
  for (size_t i = all.size() - Journal::kKept; i < all.size(); ++i) entries.push_back(all[i]);
  EXPECT_EQ(g.Int("Journal.totals.food.roublesOut"), 520);
  EXPECT_EQ(g.Int("Journal.totals.food.times"), 520);
  EXPECT_EQ(g.Money(), 480);
  const int64_t written = g.Int("Journal.totals.entries");
  // 520 meals and the money set at the start make 521. Steps of the calendar may add more, hence a
  // lower bound.
  EXPECT_GE(written, 521);
  const Json totals = g.Get("Journal.totals");
  // Each meal takes one quarter of a day, so 520 meals span 520 quarters.
  EXPECT_EQ(totals["lastQuarter"].get<int64_t>() - totals["startQuarter"].get<int64_t>(), 520);

  SaveAndContinue(g);
  EXPECT_TRUE(Entries(g) == entries);  // (not printed: 500 entries)
  EXPECT_EQ(g.Get("Journal.totals"), totals);
  // Continue has built the scene anew, so the one-rouble price and the open panel have to be set
  // up again.
  OneRoubleMeal(g);
  g.Ok("press #buyMeal2");
  EXPECT_EQ(g.Int("Journal.totals.food.roublesOut"), 521);
  // Exactly kKept entries came back from the save, so one press makes one more; nothing is cut
  // yet, as this is within the slack.
  EXPECT_EQ(Entries(g).size(), Journal::kKept + 1);
  // The panel pages through the last 500 only.
  g.Ok("press #btnJournal");
  // Far more presses than there are pages: paging must stop at the oldest entries. The page counts
  // 500 although the journal holds 501 by now.
  for (int i = 0; i < 200; ++i) g.Ok("press #btnJournalOlder");
  g.Ok("frames 1");
  EXPECT_EQ(g.Text("#journalPage.text"), "499–500 / 500");
}

TEST(Journal, AnUnreadableJournalIsSetAsideTheLifeLoadsAndThePlayerIsTold) {
  const std::string good = [] {
    ShopsGame g;
    return g.Cmd("get Journal.totals");
  }();
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"version\": 1, \"entr"},
      {"not an object", "[1, 2]"},
      {"a member of the wrong type", "{\"version\": 1, \"entries\": 7}"},
      {"an unknown member", "{\"version\": 1, \"later\": true}"},
      {"a newer version", "{\"version\": 2}"},
      {"a total below zero", "{\"version\": 1, \"totals\": {\"slot\": {\"roublesOut\": -5}}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShopsGame g;
    g.Set("GameController.MoneyValue", 4321);
    g.Ok("press #btnSaveAndLeave");
    g.Ok("frames 2");
    // Overwrites the journal after a good save, so the life under SV stays readable and just the
    // journal is damaged.
    g.Ok("prefs set Journal " + c.text);
    g.Ok("call MenuController.ContinueGame");
    g.Ok("frames 2");
    EXPECT_EQ(g.Money(), 4321);  // the life itself loaded
    // The unreadable text is moved, not dropped: it stands unchanged under Journal.corrupt, and
    // its old key is gone, so the next load does not meet it again. The status message names that
    // key.
    EXPECT_EQ(g.Cmd("prefs get Journal.corrupt"), Json(c.text).dump());
    EXPECT_EQ(g.Cmd("prefs has Journal"), "false");
    EXPECT_NE(g.Status().find("Journal.corrupt"), std::string::npos) << g.Status();
    EXPECT_TRUE(Entries(g).empty());
    // A second one does not replace the first.
    g.Ok("press #btnSaveAndLeave");
    g.Ok("frames 2");
    // Damaged a second time while Journal.corrupt is taken. The new text goes under a numbered
    // name, and the first copy stays as it was.
    g.Ok("prefs set Journal [2]");
    g.Ok("call MenuController.ContinueGame");
    g.Ok("frames 2");
    EXPECT_EQ(g.Cmd("prefs get Journal.corrupt"), Json(c.text).dump());
    EXPECT_EQ(g.Cmd("prefs get Journal.corrupt.2"), Json("[2]").dump());
  }
}

TEST(Journal, GoesWithTheLifeWhenItEndsOrItsSaveIsDeletedAndANewLifeStartsEmpty) {
  for (const char* way : {"end", "delete", "new game"}) {
    SCOPED_TRACE(way);
    ShopsGame g;
    g.Set("GameController.MoneyValue", 10);
    g.Ok("press #btnSaveAndLeave");
    g.Ok("frames 2");
    // Without this the checks at the end of the loop could pass on a journal that had not been
    // saved at all.
    ASSERT_EQ(g.Cmd("prefs has Journal"), "true");
    if (std::string(way) == "end") {
      g.Ok("call MenuController.ContinueGame");
      g.Ok("frames 2");
      g.Ok("call GameController.LoseGame");
      g.Ok("frames 1");
    } else if (std::string(way) == "delete") {
      g.Ok("call MenuController.DeleteSave");
    } else {
      // Starting a new life over an existing save removes both the save and its journal.
      g.Ok("call MenuController.StartNewGame");
      g.Ok("frames 2");
    }
    EXPECT_EQ(g.Cmd("prefs has Journal"), "false");
    EXPECT_EQ(g.Cmd("prefs has SV"), "false");
  }
  // A journal left without its save (written by hand, or by an older build) is no new life's.
  ShopsGame g;
  g.Set("GameController.MoneyValue", 10);
  g.Ok("press #btnSaveAndLeave");
  g.Ok("frames 2");
  // Removes the save alone, so the journal's key stays behind. The new life must not load it as
  // its own.
  g.Ok("prefs delete SV");
  g.Ok("call MenuController.StartNewGame");
  g.Ok("frames 2");
  EXPECT_TRUE(Entries(g).empty());
}

}  // namespace

// The real assets with one line of one table taken out: the game does not start, and says which
// text is missing in which language. Every key a possession, a step or a source of the life may
// need is looked for, not only those a test happens to show.
TEST(Journal, TheGameDoesNotStartWithoutATextTheJournalTheSummaryOrTheRecordsUse) {
  struct Case {
    const char* table;
    const char* key;
  } cases[] = {
      {"journal.csv", "Journal.Thing.Yacht"},  // a possession, found by reflection
      {"journal.csv", "Journal.Step.MonthlyBusiness"},
      {"journal.csv", "Journal.Days.Few"},  // a plural form
      {"summary.csv", "Summary.Source.government"},
      {"summary.csv", "Records.New.FastestOffice"},
      {"summary.csv", "Records.Quarters.Many"},
      {"odds.csv", "Odds.Spins.Few"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    platform::TempDir dir;
    // A whole copy is needed because the game reads all its assets from one folder, and the table
    // is rewritten below without touching the real one.
    std::filesystem::copy(STREETLIFE_ASSETS_DIR, dir.path(),
                          std::filesystem::copy_options::recursive);
    const std::string table = dir / ("Localization/" + std::string(c.table));
    std::ifstream in(table);
    std::string kept, line;
    bool found = false;
    // The comma belongs to the match, so a longer key that begins with the same letters is kept.
    // Matching at position 0 leaves alone a line that mentions the key further on.
    while (std::getline(in, line))
      if (line.rfind(std::string(c.key) + ",", 0) == 0)
        found = true;
      else
        kept += line + "\n";
    in.close();
    // A key renamed in the table would otherwise leave the copy complete, and the game would start
    // for a reason that has nothing to do with the check.
    ASSERT_TRUE(found) << "no line " << c.key << " in " << c.table;
    // The temporary stream is closed at the end of this statement, so the shortened table is fully
    // written before the console reads it.
    std::ofstream(table, std::ios::trunc) << kept;
    console::ConsoleOptions options;
    options.game.assetsDir = dir.path();
    options.game.memoryPrefs = true;
    try {
      console::Console console(std::move(options));
      // Records the failure without leaving the test, so the remaining keys are still tried.
      ADD_FAILURE() << "started without " << c.key;
    } catch (const app::StartupError& e) {
      const std::string what = e.what();
      // The removed line held both translations, so the key has to be reported once for each
      // language.
      for (const char* language : {" (Russian)", " (English)"})
        EXPECT_NE(what.find(c.key + std::string(language)), std::string::npos) << what;
    }
  }
}
