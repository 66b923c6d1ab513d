// The simulator plays the real game: its taps go through the runtime as a player's would, a life
// plays again the same from its seed, and the report stands alone.
#include <gtest/gtest.h>

#include <sstream>

#include "core/GameController.h"
#include "core/Journal.h"
#include "platform/Scene.h"
#include "sim/Bot.h"
#include "sim/Player.h"
#include "sim/Report.h"

namespace {

sim::PlayerOptions Options() {
  sim::PlayerOptions o;
  o.assetsDir = STREETLIFE_ASSETS_DIR;
  o.seed = 7;
  return o;
}

TEST(SimulatorPlayer, TapsOnlyWhatAPlayerCouldTap) {
  sim::Player p(Options());
  ASSERT_TRUE(p.StartNewLife());
  const int64_t money = p.hero().MoneyValue = 1000;
  // The bread sits in a closed panel: hidden, so the tap is refused and nothing is bought.
  EXPECT_FALSE(p.Press("buyMeal1"));
  EXPECT_EQ(p.hero().MoneyValue, money);
  ASSERT_TRUE(p.OpenPanel("panelMealandDrinks"));
  EXPECT_TRUE(p.Press("buyMeal1"));
  EXPECT_LT(p.hero().MoneyValue, money);
  EXPECT_EQ(p.quarterDays(), 1);
  // A disabled button refuses too.
  p.game().runtime().FindObject("buyMeal1")->SetInteractable(false);
  EXPECT_FALSE(p.Press("buyMeal1"));
  EXPECT_EQ(p.quarterDays(), 1);
  EXPECT_FALSE(p.Press("noSuchButton"));
}

TEST(SimulatorPlayer, KeepsNoJournalUnlessAskedTo) {
  for (const bool journal : {false, true}) {
    SCOPED_TRACE(journal);
    sim::PlayerOptions o = Options();
    o.journal = journal;
    sim::Player p(o);
    ASSERT_TRUE(p.StartNewLife());
    ASSERT_TRUE(p.OpenPanel("panelJob"));
    ASSERT_TRUE(p.Press("work1"));
    p.Frames(2);
    const auto* kept = p.game().runtime().scene()->Find<game::Journal>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->entries.empty(), !journal);
  }
}

TEST(SimulatorPlayer, LeavingAndContinuingKeepsTheLife) {
  sim::Player p(Options());
  ASSERT_TRUE(p.StartNewLife());
  p.hero().MoneyValue = 4321;
  ASSERT_TRUE(p.SaveLeaveContinue());
  EXPECT_EQ(p.hero().MoneyValue, 4321);
  EXPECT_FALSE(p.ended());
}

TEST(SimulatorLife, PlaysAgainTheSameFromItsSeed) {
  const sim::Knowledge k = sim::Learn(Options());
  ASSERT_FALSE(k.consumables.empty());
  for (const std::string strategy : {"bottles", "climber", "trader"}) {
    SCOPED_TRACE(strategy);
    const sim::Life a = sim::PlayLife(Options(), k, strategy, 3, 19);
    const sim::Life b = sim::PlayLife(Options(), k, strategy, 3, 19);
    const sim::Life c = sim::PlayLife(Options(), k, strategy, 4, 19);
    // The journal only watches: the same life with it kept.
    sim::PlayerOptions journaled = Options();
    journaled.journal = true;
    const sim::Life d = sim::PlayLife(journaled, k, strategy, 3, 19);
    EXPECT_EQ(a.cause, "cap");
    for (const sim::Life* same : {&b, &d}) {
      EXPECT_EQ(a.presses, same->presses);
      EXPECT_EQ(a.worthByAge, same->worthByAge);
      EXPECT_EQ(a.milestones, same->milestones);
      EXPECT_EQ(a.bought, same->bought);
    }
    EXPECT_NE(a.worthByAge, c.worthByAge);
  }
  EXPECT_NE(sim::LifeSeed(1, "climber", 0), sim::LifeSeed(1, "climber", 1));
  EXPECT_NE(sim::LifeSeed(1, "climber", 0), sim::LifeSeed(1, "worker", 0));
  EXPECT_NE(sim::LifeSeed(1, "climber", 0), sim::LifeSeed(2, "climber", 0));
}

// Lives on several threads at once, each in a game of its own, come out as the same lives one
// thread plays in turn: nothing of one game leaks into another.
TEST(SimulatorLife, ThreadsPlayTheSameLivesAsOne) {
  const sim::Knowledge k = sim::Learn(Options());
  const std::vector<std::string> strategies = {"climber", "trader"};
  uint64_t reported = 0;
  const auto one = sim::PlayLives(Options(), k, strategies, 3, 1, {}, 19);
  const auto four = sim::PlayLives(
      Options(), k, strategies, 3, 4, [&](uint64_t n) { reported = std::max(reported, n); }, 19);
  EXPECT_EQ(reported, 6u);
  ASSERT_EQ(one.size(), 2u);
  ASSERT_EQ(four.size(), 2u);
  for (size_t s = 0; s < strategies.size(); ++s) {
    ASSERT_EQ(four[s].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(strategies[s] + " " + std::to_string(i));
      EXPECT_EQ(four[s][i].strategy, strategies[s]);
      EXPECT_EQ(four[s][i].index, i);
      EXPECT_EQ(one[s][i].presses, four[s][i].presses);
      EXPECT_EQ(one[s][i].worthByAge, four[s][i].worthByAge);
      EXPECT_EQ(one[s][i].milestones, four[s][i].milestones);
      EXPECT_EQ(one[s][i].bought, four[s][i].bought);
    }
  }
  std::ostringstream a, b;
  sim::WriteTable(a, {sim::Summarize("classic", "climber", one[0])});
  sim::WriteTable(b, {sim::Summarize("classic", "climber", four[0])});
  EXPECT_EQ(a.str(), b.str());
}

// A run told to stop begins no more lives and keeps, for every strategy, the lives that all of
// them finished: the first ones of the full run.
TEST(SimulatorLife, AStoppedRunKeepsTheLivesEveryStrategyFinished) {
  const sim::Knowledge k = sim::Learn(Options());
  const std::vector<std::string> strategies = {"climber", "worker"};
  const auto full = sim::PlayLives(Options(), k, strategies, 3, 1, {}, 19);
  struct Case {
    int begun;  // lives begun before the stop
    size_t kept;
  } cases[] = {{0, 0}, {1, 0}, {3, 1}, {4, 2}, {6, 3}};
  for (const Case& c : cases) {
    int asked = 0;
    const auto stopped =
        sim::PlayLives(Options(), k, strategies, 3, 1, {}, 19, [&] { return asked++ >= c.begun; });
    ASSERT_EQ(stopped.size(), 2u);
    for (size_t s = 0; s < strategies.size(); ++s) {
      ASSERT_EQ(stopped[s].size(), c.kept) << c.begun;
      for (size_t i = 0; i < c.kept; ++i) {
        EXPECT_EQ(stopped[s][i].index, i);
        EXPECT_EQ(stopped[s][i].presses, full[s][i].presses) << strategies[s] << " " << i;
        EXPECT_EQ(stopped[s][i].worthByAge, full[s][i].worthByAge) << strategies[s] << " " << i;
      }
    }
  }
}

TEST(SimulatorReport, TableAndPageFromTheLives) {
  sim::Life dead;
  dead.strategy = "bottles";
  dead.cause = "mood";
  dead.endAge = 18;
  dead.worthByAge = {10};
  dead.milestones = {{"box", 4}};
  dead.bought = {"meal:Beer"};
  dead.income["bottles sold"].money = 500;
  sim::Life old = dead;
  old.cause = "age";
  old.endAge = 80;
  old.worthByAge.assign(80 - 18 + 1, 1000);
  old.milestones = {{"box", 8}};
  const sim::Summary s = sim::Summarize("classic", "bottles", {dead, old});
  EXPECT_EQ(s.lives, 2u);
  EXPECT_DOUBLE_EQ(s.alive[0], 0.5);   // at 18 only the one that lived on
  EXPECT_DOUBLE_EQ(s.alive[61], 0.5);  // at 79
  EXPECT_DOUBLE_EQ(s.alive[62], 0.0);  // at 80, his fated age
  EXPECT_EQ(s.causes.at("mood"), 1u);
  EXPECT_EQ(s.milestones.at("box").reached, 2u);
  EXPECT_DOUBLE_EQ(s.milestones.at("box").medianQuarterDays, 6);
  EXPECT_EQ(s.bought.at("meal:Beer"), 2u);
  EXPECT_EQ(s.income.at("bottles sold").money, 500);

  std::ostringstream table, html;
  sim::WriteTable(table, {s});
  EXPECT_NE(table.str().find("classic / bottles: 2 lives"), std::string::npos) << table.str();
  sim::WriteHtml(html, {s}, "t <&>");
  const std::string page = html.str();
  EXPECT_NE(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("t &lt;&amp;&gt;"), std::string::npos);
  // It opens anywhere: no script, nothing fetched.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href="), std::string::npos);
}

}  // namespace
