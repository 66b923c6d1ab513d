#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "gambling/GamesConsole.h"
#include "gambling/Row.h"
#include "platform/Object.h"

namespace {

using games::GamesConsole;

// The symbols in the order a turning reel shows them, and where each one rests.
const char* const kSequence[] = {"Lemon", "Cherry", "Seven", "Bar", "Melon", "Crown", "Diamond"};
const double kRestingY[] = {1.0, 0.25, -0.5, -1.25, -2.0, -2.75, -3.5};

TEST(Row, EveryDrawMovesTheReelByItsSlowStepsAndEndsOnAStop) {
  // One reel through every draw, each spin starting where the last one ended: a spin moves it
  // (10 + R / 3) mod 7 symbols on, R the draw rounded up to a multiple of 3, and it rests exactly
  // on that symbol's position (the bottom Diamond, never the top one).
  GamesConsole g;
  games::OpenGambling(g);
  int symbol = 0;  // the reel starts on the Lemon
  ASSERT_EQ(g.Real("#reel0.y"), kRestingY[symbol]);
  for (int draw = 60; draw < 100; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const int rounded = (draw + 2) / 3 * 3;
    games::Pull(g, draw, 60, 60);
    g.Frames(400);
    ASSERT_TRUE(g.Flag("Row0.rowStopped"));
    EXPECT_EQ(g.Int("Row0.randomValue"), rounded);
    symbol = (symbol + 10 + rounded / 3) % 7;
    EXPECT_EQ(g.Text("Row0.stoppedSlot"), kSequence[symbol]);
    EXPECT_EQ(g.Real("#reel0.y"), kRestingY[symbol]);
  }
}

TEST(Row, ASpinTakesTheFastStepsThenSlowsByTheRoundedQuarters) {
  // Frames at 40 a second from the tap to the reel's rest: 12 of handle, 30 fast steps of one
  // frame, then the slow steps at 1, 2, 4, 6 and 8 frames past round(R × 0.25, 0.5, 0.75, 0.95),
  // halves to even: R = 66 slows first after step 16 (16.5), R = 90 after step 22 (22.5).
  struct Case {
    int draw;
    int frames;
  } cases[] = {{60, 236}, {66, 255}, {90, 335}, {99, 366}};
  for (const Case& c : cases) {
    SCOPED_TRACE("R = " + std::to_string(c.draw));
    GamesConsole g;
    games::OpenGambling(g);
    games::Pull(g, c.draw, c.draw, c.draw);
    g.Frames(12);
    EXPECT_FALSE(g.Flag("Row0.rowStopped"));
    EXPECT_EQ(g.Text("Row0.stoppedSlot"), "");
    g.Frames(c.frames - 13);
    EXPECT_FALSE(g.Flag("Row0.rowStopped"));
    EXPECT_FALSE(g.Flag("Row2.rowStopped"));
    g.Frames(1);
    EXPECT_TRUE(g.Flag("Row0.rowStopped"));
    EXPECT_TRUE(g.Flag("Row2.rowStopped"));
    EXPECT_FLOAT_EQ(static_cast<float>(g.Real("Row0.timeInterval")), 0.2f);
  }
}

TEST(Row, TheReelsWaitForTheHandleSwing) {
  GamesConsole g;
  games::OpenGambling(g);
  games::Pull(g, 60, 60, 60);
  g.Frames(11);
  EXPECT_TRUE(g.Flag("Row0.rowStopped"));
  EXPECT_EQ(g.Real("#reel0.y"), 1.0);
  g.Frames(1);
  EXPECT_FALSE(g.Flag("Row0.rowStopped"));
  EXPECT_EQ(g.Real("#reel0.y"), 0.75);
}

TEST(Row, AReelOffTheStopsRestsWithoutASymbol) {
  // 0.5 is on the strip's quarter grid but one step above a stop; every spin keeps it there.
  GamesConsole g;
  games::OpenGambling(g);
  g.Set("#reel0.y", 0.5);
  for (int draw : {60, 61, 99}) {
    games::Pull(g, draw, 60, 60);
    g.Frames(400);
    EXPECT_EQ(g.Text("Row0.stoppedSlot"), "");
    EXPECT_EQ(g.Int("GambleGame.prizeValue"), 0);
    EXPECT_EQ(g.Text("#prizeText.text"), "Prize: 0");
  }
}

TEST(Row, TheReelPublishesTheSymbolInViewAndWhereItStands) {
  const std::string names = "Diamond|Crown|Melon|Bar|Seven|Cherry|Lemon";
  struct Case {
    float y;
    const char* label;
    const char* symbol;
    const char* stop;  // "" off the strip
  } cases[] = {
      {-3.5f, "", "Diamond", "0"},
      {-2.75f, "", "Crown", "1"},
      {-2.0f, "", "Melon", "2"},
      {-1.25f, "", "Bar", "3"},
      {-0.5f, "", "Seven", "4"},
      {0.25f, "", "Cherry", "5"},
      {1.0f, "", "Lemon", "6"},
      {1.75f, "", "Diamond", "0"},  // the top stop shows the bottom one again
      // Between stops while turning: the nearest symbol, and a place between two stops.
      {-3.25f, "", "Diamond", "0.333333333333333"},
      {-3.0f, "", "Crown", "0.666666666666667"},
      {1.5f, "", "Diamond", "6.66666666666667"},
      // The scene may name the symbols, with or without the repeated first one.
      {1.0f, "💎,👑,🍈,BAR,7,🍒,🍋", "🍋", "6"},
      {1.75f, "💎,👑,🍈,BAR,7,🍒,🍋,💎", "💎", "0"},
      {1.0f, "too,few", "Lemon", "6"},
      {-1.25f, "Diamond|Crown|Melon|Bar|Seven|Cherry|Lemon|Diamond", "Bar", "3"},
      {std::numeric_limits<float>::infinity(), "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + " " + c.label);
    platform::Object reel("reel", "image");
    reel.label = c.label;
    reel.SetY(c.y);
    game::Row::Publish(reel);
    EXPECT_EQ(reel.Data("symbol"), c.symbol);
    EXPECT_EQ(reel.Data("stop"), c.stop);
  }
  platform::Object reel("reel", "image");
  reel.label = "💎,👑,🍈,BAR,7,🍒,🍋,💎";
  game::Row::Publish(reel);
  EXPECT_EQ(reel.Data("symbols"), "💎|👑|🍈|BAR|7|🍒|🍋");
  reel.label = "";
  game::Row::Publish(reel);
  EXPECT_EQ(reel.Data("symbols"), names);
}

TEST(Row, ATurningReelPublishesEveryStepInThePlayersWords) {
  GamesConsole g;  // in Russian
  games::OpenGambling(g);
  EXPECT_EQ(g.Get("#reel0.data")["symbol"], "Лимон");
  games::Pull(g, 60, 60, 60);
  g.Frames(12);  // the handle's swing, then the first fast step: a third of the way to a stop
  EXPECT_EQ(g.Real("#reel0.y"), 0.75);
  EXPECT_EQ(g.Get("#reel0.data")["stop"], "5.66666666666667");
  g.Frames(400);
  ASSERT_TRUE(g.Flag("Row0.rowStopped"));
  const std::string stopped = g.Text("Row0.stoppedSlot");
  EXPECT_EQ(g.Get("#reel0.data")["symbol"],
            game::Row::NameOn(*g.game().runtime().FindObject("reel0"), stopped));
  EXPECT_EQ(g.Get("#reel0.data")["symbols"], "Алмаз|Корона|Арбуз|BAR|Семёрка|Вишня|Лимон");
}

}  // namespace
