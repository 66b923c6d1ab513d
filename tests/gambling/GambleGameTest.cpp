/*
 * Plays the slot machine in the real game scene: a test scripts the reels' draws, taps the
 * machine, runs a counted number of frames and reads back money, reels, handle and labels.
 * OpenGambling comes before the first Pull, as it opens the panel and supplies the money that
 * pulls are paid from. Tables of separate cases build a new console for each row, so the reels and
 * the money start alike. The last test leaves the scene aside and fires a PullEvent directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gambling/GambleGame.h"
#include "gambling/GamesConsole.h"

namespace {

using games::GamesConsole;
using games::OpenGambling;
using games::Pull;

// A whole spin: the longest takes 366 frames from the tap.
constexpr int kSpinFrames = 400;

int64_t SpinPrice(GamesConsole& g) { return g.Int("GambleGame.spinPrice"); }

// The comparison is strict. At a price of 25, money of 24 or 25 is refused and left alone, while
// 26 is accepted and leaves 1.
TEST(GambleGame, APullNeedsMoreMoneyThanThePriceAndTakesIt) {
  struct Case {
    int64_t above;  // money minus the spin price
    bool pulled;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("price + " + std::to_string(c.above));
    GamesConsole g;
    OpenGambling(g);
    const int64_t money = SpinPrice(g) + c.above;
    g.Set("GameController.MoneyValue", money);
    g.ClearStatus();
    Pull(g, 60, 60, 60);
    // The swing takes 12 frames before the reels start, so an earlier look would find them at rest
    // even after an accepted pull.
    g.Frames(12);
    EXPECT_EQ(!g.Flag("Row0.rowStopped"), c.pulled);
    EXPECT_EQ(g.Int("GameController.MoneyValue"), c.pulled ? c.above : money);
    EXPECT_EQ(g.Status(), c.pulled ? "" : g.Message("HaventEnoughMoney"));
  }
}

// A refused tap shows the message about too little money even though the player has plenty; here
// it only means that the machine is busy. With draws of 60 it is free again by frame 236.
TEST(GambleGame, ATapDuringTheSwingOrTheSpinIsRefused) {
  struct Case {
    int framesAfterTap;
    bool accepted;
  } cases[] = {{1, false}, {11, false}, {12, false}, {24, false}, {200, false}, {236, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.framesAfterTap) + " frames after the tap");
    GamesConsole g;
    OpenGambling(g);
    Pull(g, 60, 60, 60);
    g.Frames(c.framesAfterTap);
    // Read after the first tap, so the comparison below covers the second tap's price alone.
    const int64_t money = g.Int("GameController.MoneyValue");
    g.ClearStatus();
    Pull(g, 60, 60, 60);
    EXPECT_EQ(g.Status(), c.accepted ? "" : g.Message("HaventEnoughMoney"));
    EXPECT_EQ(g.Int("GameController.MoneyValue"), c.accepted ? money - SpinPrice(g) : money);
  }
}

TEST(GambleGame, ThreeEqualSymbolsWinTheirPrizeAndArePaidOnce) {
  // The reels start on Lemon, Cherry and Seven; these draws bring them to the named symbols.
  struct Case {
    // A draw R moves its reel 10 + R/3 symbols along a strip of seven. For the first row, 75 gives
    // 35, a full number of turns, so Lemon stays; 72 gives 34, six on from Cherry to Lemon; 69
    // gives 33, five on from Seven to Lemon.
    int r0, r1, r2;
    // Null where the three symbols differ; then only the zero prize and the money are checked.
    const char* line;
    int32_t prize;
  } cases[] = {
      {75, 72, 69, "Lemon", 2000},  {78, 75, 72, "Cherry", 1500}, {60, 78, 75, "Seven", 1000},
      {63, 60, 78, "Bar", 800},     {66, 63, 60, "Melon", 600},   {69, 66, 63, "Crown", 300},
      {72, 69, 66, "Diamond", 200}, {75, 72, 72, nullptr, 0},  // Lemon, Lemon, Cherry
      {60, 60, 60, nullptr, 0},                                // Seven, Bar, Melon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "no line");
    GamesConsole g;
    OpenGambling(g);
    const int64_t money = g.Int("GameController.MoneyValue") - SpinPrice(g);
    Pull(g, c.r0, c.r1, c.r2);
    g.Frames(kSpinFrames);
    if (c.line) {
      for (const char* row : {"Row0", "Row1", "Row2"})
        EXPECT_EQ(g.Text(std::string(row) + ".stoppedSlot"), c.line);
    }
    EXPECT_EQ(g.Int("GambleGame.prizeValue"), c.prize);
    EXPECT_EQ(g.Text("#prizeText.text"), "Prize: " + std::to_string(c.prize));
    EXPECT_EQ(g.Int("GameController.MoneyValue"), money + c.prize);
    // Evaluating the same stop again pays nothing more.
    g.Ok("call GambleGame.CheckResults");
    g.Frames(1);
    EXPECT_EQ(g.Int("GameController.MoneyValue"), money + c.prize);
  }
}

TEST(GambleGame, ThePrizeLabelShowsZeroBeforeTheFirstPullAndHidesWhileTheReelsTurn) {
  GamesConsole g;
  OpenGambling(g);
  EXPECT_TRUE(g.Flag("#prizeText.shown"));
  EXPECT_EQ(g.Text("#prizeText.text"), "Prize: 0");
  Pull(g, 75, 72, 69);
  g.Frames(12);
  EXPECT_TRUE(g.Flag("#prizeText.shown"));  // the reels start at the end of this frame
  // The label follows the reels one frame late, hence the separate step.
  g.Frames(1);
  EXPECT_FALSE(g.Flag("#prizeText.shown"));
  EXPECT_EQ(g.Int("GambleGame.prizeValue"), 0);
  g.Frames(kSpinFrames);
  EXPECT_TRUE(g.Flag("#prizeText.shown"));
  EXPECT_EQ(g.Text("#prizeText.text"), "Prize: 2000");
}

TEST(GambleGame, TheHandleSwingsDownAndBackToWhereItBegan) {
  // Frames after the tap, at 40 a second, and the handle's angle then.
  struct Step {
    // Frames to run since the previous row, not since the tap: elapsed adds them up, so the angle
    // is read at 0, 3, 4, 8, 12, 16, 20 and 60.
    int frames;
    double angle;
  } steps[] = {{0, 30}, {3, 30}, {1, 35}, {4, 45}, {4, 45}, {4, 40}, {4, 30}, {40, 30}};
  GamesConsole g;
  OpenGambling(g);
  // Starting away from zero tells a return to the starting angle from a reset to 0.
  g.Set("#slotHandle.angle", 30);
  Pull(g, 60, 60, 60);
  int elapsed = 0;
  for (const Step& s : steps) {
    g.Frames(s.frames);
    elapsed += s.frames;
    EXPECT_EQ(g.Real("#slotHandle.angle"), s.angle) << "after " << elapsed << " frames";
  }
}

TEST(GambleGame, ThePriceOnTheMachineIsTheOneItTakes) {
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    GamesConsole g(language);
    const std::string price = std::to_string(SpinPrice(g));
    // The spaces around the price keep 25 from matching inside a longer number such as 250.
    EXPECT_NE(g.Text("#slotPriceText.text").find(" " + price + " "), std::string::npos)
        << g.Text("#slotPriceText.text");
  }
}

// The event is reached through the game's services and serves one scene after another, so handlers
// left by old reels would raise the count above three.
TEST(GambleGame, ANewGameSceneHearsThePullWithItsOwnReelsOnly) {
  GamesConsole g;
  g.Reenter();
  g.Reenter();
  // The reels of the scenes left behind have unsubscribed.
  EXPECT_EQ(game::GambleGame::HandlePulled(g.game().services()).size(), 3u);
  OpenGambling(g);
  Pull(g, 75, 72, 69);
  g.Frames(kSpinFrames);
  EXPECT_EQ(g.Text("#prizeText.text"), "Prize: 2000");
}

TEST(GambleGame, HandlePulledCallsEachHandlerInTurnAndRemovesOneAtATime) {
  game::PullEvent event;
  event.Fire();  // no handler: nothing happens
  std::vector<std::string> calls;
  // Only the addresses matter: they name the owner of a handler, and one owner may add several.
  int a = 0, b = 0;
  event.Add(&a, [&] { calls.push_back("a1"); });
  event.Add(&b, [&] {
    calls.push_back("b");
    event.Remove(&a);  // a handler removed while firing is not called afterwards
  });
  event.Add(&a, [&] { calls.push_back("a2"); });
  event.Fire();
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a2"}));
  calls.clear();
  // The first firing removed a1, the older handler of a, which had already run, so a2 was still
  // called. Now b comes first and removes a2 before its turn, which leaves b alone.
  event.Fire();
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  EXPECT_EQ(event.size(), 1u);
}

}  // namespace
