// The end-of-life countdown keeps every outcome, and a frame's work does not grow with how long
// it has run (it once grew without end while the hero was in debt with an empty bar).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "core/GameController.h"
#include "platform/Routine.h"
#include "support/GameConsole.h"

namespace {

using support::Get;
using support::Ok;

struct CountdownRun {
  int fps;
  bool inDebt;
  std::map<int, int> timeLeftAfterFrame;  // taken from the game before the countdown was grouped
  int endFrame;  // the first frame after which the end screen shows; 0: none
};

const CountdownRun kRuns[] = {
    {60, false, {{60, 10000}, {300, 9400}, {600, 7300}, {900, 3700}, {1100, 460}}, 1127},
    {30, false, {{30, 10000}, {300, 8650}, {600, 4300}, {780, 250}}, 791},
    {60, true, {{59, 10000}, {61, 9998}, {121, 9996}, {600, 9982}, {1800, 9942}, {3601, 9880}}, 0},
    {30, true, {{29, 10000}, {31, 9998}, {61, 9996}, {500, 9968}, {999, 9934}}, 0},
};

std::unique_ptr<console::Console> EmptyBar(int fps, bool inDebt) {
  auto c = support::RealConsole("en", fps);
  support::NewLife(*c);
  Ok(*c, "call GameController.startNewGame");
  Ok(*c, "set #imgHealthBar.fill 0");
  if (inDebt) Ok(*c, "set GameController.MoneyValue -1");
  return c;
}

TEST(Countdown, EndsWhenItAlwaysDid) {
  for (const CountdownRun& run : kRuns) {
    SCOPED_TRACE(std::to_string(run.fps) + " fps" + (run.inDebt ? ", in debt" : ""));
    auto c = EmptyBar(run.fps, run.inDebt);
    const int last = std::max(run.endFrame, run.timeLeftAfterFrame.rbegin()->first);
    int ended = 0;
    for (int frame = 1; frame <= last; ++frame) {
      Ok(*c, "frames 1");
      if (auto it = run.timeLeftAfterFrame.find(frame); it != run.timeLeftAfterFrame.end()) {
        EXPECT_EQ(Get(*c, "GameController.timeLeft"), it->second) << "frame " << frame;
      }
      if (!ended && Get(*c, "#restoreGameEnd.shown") == true) ended = frame;
    }
    EXPECT_EQ(ended, run.endFrame);
  }
}

TEST(Countdown, AFramesWorkStaysTheSameHoweverLongItRuns) {
  auto c = EmptyBar(60, true);
  const game::GameController& game = *c->game().services().Instance<game::GameController>();
  Ok(*c, "seconds 60");
  const size_t routines = c->game().services().routines().size();
  for (int minute = 2; minute <= 6; ++minute) {
    Ok(*c, "seconds 60");
    // Two starts a frame (the bar's and the debt's), each stepping once a second: one group for
    // each frame of the last second, however many starts there are.
    EXPECT_LE(game.countdownGroups(), 61u) << "minute " << minute;
    EXPECT_GE(game.countdownStarts(), int64_t{2} * 60 * 60 * minute - 4) << "minute " << minute;
    EXPECT_EQ(c->game().services().routines().size(), routines) << "minute " << minute;
  }
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
}

}  // namespace
