/*
 * Checks the cool-down that disables the steal button until its overlay has drained. Each test
 * builds its own ShopsGame, sets fields or calls a handler by name, lets frames or seconds pass
 * and reads the fields back. A frame with the switch on starts one more timer, so the time the
 * switch stays on decides how fast a full overlay empties.
 */
#include <gtest/gtest.h>

#include "shops/ArrestButton.h"
#include "shops/ShopsGame.h"

namespace {

using shops::ShopsGame;

const char* const kSwitch = "ArrestButton.MealDrinksArrestButton";

// A lone timer takes 0.04 off the fill each second: 24 steps leave 0.04, inside the range tested
// at 24.5 seconds, and the 25th empties it.
TEST(ArrestButton, OneTimerDrainsAFullOverlayInTwentyFiveSeconds) {
  ShopsGame g;
  g.Set("#stealMealCooldown.fill", 1.0);
  g.Set(kSwitch, true);
  g.Ok("frames 1");  // one frame with the switch on: one timer
  g.Set(kSwitch, false);
  EXPECT_FALSE(g.Flag("#stealMeal.enabled"));
  g.Ok("seconds 24.5");
  EXPECT_GT(g.Real("#stealMealCooldown.fill"), 0.0);
  EXPECT_LT(g.Real("#stealMealCooldown.fill"), 0.05);
  EXPECT_FALSE(g.Flag("#stealMeal.enabled"));
  g.Ok("seconds 1");
  EXPECT_EQ(g.Real("#stealMealCooldown.fill"), 0.0);
  EXPECT_TRUE(g.Flag("#stealMeal.enabled"));
  EXPECT_FALSE(g.Flag("#stealMealCooldown.shown"));
  EXPECT_EQ(g.Int("ArrestButton.timeLeft"), 375);
}

// Timers pile up, one a frame, and none steps before its first second is over. The fill is still
// 1.0 at 0.9 seconds, then 25 timers coming due on successive frames empty it.
TEST(ArrestButton, ACooldownLeftSwitchedOnEndsAlittleAfterOneSecond) {
  ShopsGame g;
  g.Ok("call ArrestButton.StartMealDrinksCooldown");
  EXPECT_TRUE(g.Flag(kSwitch));
  EXPECT_EQ(g.Real("#stealMealCooldown.fill"), 1.0) << "a cool-down starts full";
  EXPECT_TRUE(g.Flag("#stealMealCooldown.shown"));
  g.Ok("seconds 0.9");
  EXPECT_EQ(g.Real("#stealMealCooldown.fill"), 1.0);
  EXPECT_FALSE(g.Flag("#stealMeal.enabled"));
  g.Ok("seconds 1.1");
  EXPECT_EQ(g.Real("#stealMealCooldown.fill"), 0.0);
  EXPECT_TRUE(g.Flag("#stealMeal.enabled"));
  EXPECT_FALSE(g.Flag(kSwitch));
}

TEST(ArrestButton, TheSwitchOnAnEmptyOverlayTakesNoTime) {
  ShopsGame g;
  g.Ok("frames 1");
  ASSERT_EQ(g.Real("#stealMealCooldown.fill"), 0.0);
  g.Set(kSwitch, true);
  g.Ok("frames 1");
  EXPECT_TRUE(g.Flag("#stealMeal.enabled"));
  EXPECT_FALSE(g.Flag(kSwitch));
}

TEST(ArrestButton, OtherOverlaysAreDrainedAndShownButNeverHidden) {
  ShopsGame g;
  g.Set("ArrestButton.ButtonsImageFilled", {"#stealMealCooldown", "#mealName0"});
  g.Set("#mealName0.fill", 0.1);
  g.Ok("call ArrestButton.StartMealDrinksCooldown");
  EXPECT_EQ(g.Real("#mealName0.fill"), 1.0) << "every overlay starts full";
  // Hidden by hand, so that the check below proves the drain shows it again.
  g.Set("#mealName0.shown", false);
  g.Ok("seconds 3");
  EXPECT_FALSE(g.Flag("#stealMealCooldown.shown"));
  EXPECT_TRUE(g.Flag("#mealName0.shown"));
  EXPECT_EQ(g.Real("#mealName0.fill"), 0.0);
}

TEST(ArrestButton, TheHealthSwitchLeavesTheButtonsAlone) {
  ShopsGame g;
  g.Set("ArrestButton.HealthArrestButton", true);
  g.Ok("frames 3");
  EXPECT_TRUE(g.Flag("#stealMeal.enabled"));
  EXPECT_FALSE(g.Flag("#stealMealCooldown.shown"));
}

TEST(ArrestButton, NoCooldownStartsThatTheStepBudgetCouldNotFinish) {
  // A cool-down begun with fewer steps left than a full overlay needs would never end, and the
  // steal button would stay disabled until the scene is built again.
  struct Case {
    int32_t timeLeft;
    bool starts;
  } cases[] = {{25, true}, {24, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    ShopsGame g;
    g.Set("ArrestButton.timeLeft", c.timeLeft);
    g.Ok("call ArrestButton.StartMealDrinksCooldown");
    EXPECT_EQ(g.Flag(kSwitch), c.starts);
    // Either way the button must end up enabled: 25 steps just cover a full drain, and with 24 or
    // 0 nothing began.
    g.Ok("seconds 3");
    EXPECT_TRUE(g.Flag("#stealMeal.enabled"));
  }
}

}  // namespace
