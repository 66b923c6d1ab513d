/*
 * Checks in which frame a waiting routine resumes and what starting and stopping do to it, without
 * any real time passing. The owner component's coroutines count their steps, and the fixture binds
 * that component to test services whose clock moves only in Frames(). Starting a routine runs it
 * to its first wait at once; later steps come from the Tick() that ends each simulated frame, so
 * tests compare the counters before and after a number of frames.
 */
#include <gtest/gtest.h>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "support/TestServices.h"

namespace {

using platform::Clock;
using platform::Routine;
using platform::WaitForSeconds;

struct Owner : platform::Component {
  int steps = 0;
  int inner = 0;
  // The wait follows the step, so the routine keeps running for one more wait after its last step.
  Routine Count(float wait, int times) {
    for (int i = 0; i < times; ++i) {
      ++steps;
      co_await WaitForSeconds(wait);
    }
  }
  Routine StopsItself() {
    ++steps;
    co_await WaitForSeconds(1);
    // The name must match the one given to StartRoutine, so this coroutine has to be started as
    // "self".
    StopRoutine("self");
    ++steps;  // the current step still runs to its next wait
    co_await WaitForSeconds(1);
    ++steps;
  }
  Routine Spawner() {
    ++steps;
    StartRoutine("inner", Inner());
    co_await WaitForSeconds(1);
  }
  Routine Inner() {
    ++inner;
    co_await WaitForSeconds(0);
    ++inner;
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { owner.Bind("owner", nullptr, game.services); }
  // The coroutines use the owner's fields, so none may be left running once the owner is
  // destroyed.
  void TearDown() override { owner.StopAllRoutines(); }

  // Steps the clock like the runtime does: time first, then (after the per-frame work) routines.
  void Frames(int n, float dt) {
    Clock& clock = game.services.clock();
    for (int i = 0; i < n; ++i) {
      ++clock.frameCount;
      clock.deltaTime = dt * clock.timeScale;
      clock.time += clock.deltaTime;
      game.services.routines().Tick();
    }
  }

  probe::TestServices game;
  // Declared after game, so it is destroyed before the services it is bound to.
  Owner owner;
};

TEST_F(RoutineTest, AWaitResumesInTheFirstFrameItsSecondsHavePassed) {
  // The last number is the frame in which the second step must come. At 60 frames a second, 0.025
  // s has not passed after frame 1 (0.017 s) but has after frame 2 (0.033 s), hence 2. A wait of 0
  // still takes one frame.
  struct Case {
    float wait;
    int fps;
    int framesBeforeSecondStep;
  } cases[] = {{1, 60, 60},   {1, 30, 30}, {0.025f, 60, 2},
               {0.1f, 60, 6}, {0, 60, 1},  {2.5f, 10, 25}};
  for (const Case& k : cases) {
    owner.steps = 0;
    owner.StartRoutine("count", owner.Count(k.wait, 2));
    EXPECT_EQ(owner.steps, 1) << "the first step runs at once";
    Frames(k.framesBeforeSecondStep - 1, 1.0f / k.fps);
    EXPECT_EQ(owner.steps, 1) << k.wait << "s at " << k.fps;
    Frames(1, 1.0f / k.fps);
    EXPECT_EQ(owner.steps, 2) << k.wait << "s at " << k.fps;
    // The routine is now in its second wait and would otherwise run on into the next case.
    owner.StopAllRoutines();
  }
}

TEST_F(RoutineTest, TheTimeScaleStretchesWaits) {
  game.services.clock().timeScale = 0.5f;
  owner.StartRoutine("count", owner.Count(1, 2));
  // At half speed a frame adds 1/120 s, so 119 frames stay just short of the one-second wait and
  // the 120th completes it.
  Frames(119, 1.0f / 60);
  EXPECT_EQ(owner.steps, 1);
  Frames(1, 1.0f / 60);
  EXPECT_EQ(owner.steps, 2);
}

TEST_F(RoutineTest, EveryStartIsAnIndependentInstanceAndStopEndsThemAll) {
  owner.StartRoutine("count", owner.Count(1, 100));
  Frames(30, 1.0f / 60);
  owner.StartRoutine("count", owner.Count(1, 100));
  owner.StartRoutine("other", owner.Count(1, 100));
  EXPECT_EQ(owner.RunningRoutines("count"), 2);
  EXPECT_EQ(owner.steps, 3);
  Frames(30, 1.0f / 60);
  EXPECT_EQ(owner.steps, 4) << "the first instance, a second after it started";
  Frames(30, 1.0f / 60);
  EXPECT_EQ(owner.steps, 6) << "the second instance and the other";
  owner.StopRoutine("count");
  EXPECT_EQ(owner.RunningRoutines("count"), 0);
  EXPECT_EQ(owner.RunningRoutines("other"), 1);
  Frames(120, 1.0f / 60);
  // The other routine began at 0.5 s and the clock has gone from 1.5 s to 3.5 s, so it stepped at
  // 2.5 s and 3.5 s: 6 + 2 = 8.
  EXPECT_EQ(owner.steps, 8) << "only the other keeps counting";
}

TEST_F(RoutineTest, ARoutineThatEndsIsGone) {
  owner.StartRoutine("count", owner.Count(1, 1));
  // Its only step is done, but it counts as running until the wait after that step is over.
  EXPECT_EQ(owner.RunningRoutines("count"), 1);
  Frames(60, 1.0f / 60);
  EXPECT_EQ(owner.RunningRoutines("count"), 0);
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndStartAnother) {
  owner.StartRoutine("self", owner.StopsItself());
  Frames(60, 1.0f / 60);
  EXPECT_EQ(owner.steps, 2);
  // Two more seconds would be enough for the third step if the stop had not taken effect.
  Frames(120, 1.0f / 60);
  EXPECT_EQ(owner.steps, 2);
  EXPECT_EQ(owner.RunningRoutines("self"), 0);

  owner.steps = 0;
  owner.StartRoutine("spawner", owner.Spawner());
  EXPECT_EQ(owner.inner, 1) << "a routine started from a routine runs its first step at once";
  Frames(1, 1.0f / 60);
  EXPECT_EQ(owner.inner, 2) << "a zero wait resumes in the next frame";
}

}  // namespace
