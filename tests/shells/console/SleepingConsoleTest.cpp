// A shell that sleeps while the game is idle must end every life as one that runs every frame:
// each script runs on a console with steady frames, every per-frame step run in each, and on one
// that runs frames only where the game asks for them (and skips the steps of settled frames);
// every answer, the whole dump and every object's facets must agree.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "platform/Facets.h"
#include "platform/Object.h"
#include "shells/console/Console.h"

namespace {

struct Transcript {
  std::vector<std::string> answers;
  std::string objects;
  long long frames = 0;
};

Transcript Play(const std::vector<std::string>& script, int fps, bool sleeping) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = "ru";
  options.game.seed = 1;
  options.fps = fps;
  options.sleeping = sleeping;
  console::Console c(std::move(options));
  // The steady console is the reference: every per-frame step of every frame runs.
  if (!sleeping) c.game().runtime().RunEveryStep(true);
  Transcript run;
  for (const std::string& line : script) run.answers.push_back(line + " → " + *c.Execute(line));
  run.answers.push_back(*c.Execute("dump"));
  run.answers.push_back(*c.Execute("log"));
  std::ostringstream objects;
  c.game().runtime().ForEachObject([&](const platform::Object& o) {
    objects << o.id() << " " << platform::FacetReport(o).dump() << "\n";
  });
  run.objects = objects.str();
  run.frames = c.framesRun();
  return run;
}

const std::vector<std::string> kNewLife = {"call MenuController.StartNewGame", "frames 2"};

std::vector<std::string> InLife(std::vector<std::string> steps) {
  std::vector<std::string> script = kNewLife;
  script.insert(script.end(), steps.begin(), steps.end());
  return script;
}

TEST(SleepingConsole, EndsEveryScriptAsSteadyFramesDo) {
  const struct Case {
    const char* name;
    int fps;
    std::vector<std::string> script;
  } cases[] = {
      {"idle menu", 60, {"seconds 30", "get #buttonContinueGame.enabled"}},
      {"idle game screen, banner tips and the first video's load", 60,
       InLife(
           {"seconds 9", "get #adBanner.text", "seconds 8.5", "get #adBanner.text", "seconds 20"})},
      {"the countdown of an empty bar, refilled halfway", 60,
       InLife({"set #imgHealthBar.fill 0", "seconds 4.5", "get GameController.timeLeft",
               "set #imgHealthBar.fill 1", "seconds 3", "set #imgMoodbar.fill 0", "seconds 30",
               "get GameController.timeLeft"})},
      {"a debt's countdown", 60,
       InLife({"set GameController.MoneyValue -1", "seconds 2", "set GameController.MoneyValue 5",
               "seconds 3"})},
      {"the steal cool-down", 60,
       InLife({"call ArrestButton.StartMealDrinksCooldown", "seconds 0.9",
               "get #stealMealCooldown.fill", "seconds 1.1", "set #stealMealCooldown.fill 1",
               "set ArrestButton.MealDrinksArrestButton true", "frames 1",
               "set ArrestButton.MealDrinksArrestButton false", "seconds 24.5",
               "get #stealMealCooldown.fill", "seconds 1", "get #stealMeal.enabled"})},
      {"the magic shop's countdown", 60,
       InLife({"set GameController._dayPart 3", "rng fresh 1", "call GameController.DayLive 1",
               "seconds 3", "get #MagicShop.shown", "seconds 60", "get #MagicShop.shown"})},
      {"the slot machine's reels", 40,
       InLife({"set GameController.RespectValue 301", "press #btnGambleGames",
               "set GameController.MoneyValue 1000000", "frames 1", "rng engine 75 72 69",
               "press #slotMachineBody", "frames 12", "get #prizeText.shown", "frames 360",
               "get GambleGame.prizeValue", "rng engine 60 60 60", "press #slotMachineBody",
               "seconds 0.2", "press #slotMachineBody", "seconds 20"})},
      {"the wheel", 40,
       InLife({"set GameController.RespectValue 301", "press #btnGambleGames",
               "set GameController.MoneyValue 1000000", "frames 1", "rng engine 20",
               "press #btnWheelSpin", "seconds 3", "get Wheel.wheel.angle", "seconds 10",
               "rng engine 33", "press #btnWheelSpin", "seconds 12"})},
      {"the bonus video, its reward and the cool-down", 60,
       InLife({"seconds 1", "press #btnBonus", "press #BonusButton", "seconds 2.3",
               "get #adCountdown.text", "seconds 2.7", "get GameController.MoneyValue",
               "seconds 0.5", "get #BonusButton.enabled", "seconds 1", "get #TimerImageFilled.fill",
               "seconds 99", "press #btnBonus", "seconds 3"})},
      {"a video closed early", 60,
       InLife({"seconds 1", "press #btnBonus", "press #BonusButton", "seconds 2", "press #adClose",
               "seconds 10", "press #BonusButton", "seconds 1", "press #BonusButton",
               "seconds 5"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Transcript steady = Play(c.script, c.fps, false);
    const Transcript sleeping = Play(c.script, c.fps, true);
    ASSERT_EQ(sleeping.answers.size(), steady.answers.size());
    for (size_t i = 0; i < steady.answers.size(); ++i) {
      EXPECT_EQ(steady.answers[i].find("→ error"), std::string::npos) << steady.answers[i];
      EXPECT_EQ(sleeping.answers[i], steady.answers[i]);
    }
    EXPECT_TRUE(sleeping.objects == steady.objects) << "the screens differ";
    EXPECT_LT(sleeping.frames, steady.frames) << "the sleeping console never slept";
  }
}

// While nothing is pending the game asks for a frame only every kLongestSleep seconds; while the
// banner shows, one at each change of tip too.
TEST(SleepingConsole, AnIdleScreenAsksForFramesOnlyAtItsDeadlines) {
  const Transcript menu = Play({"frames 2", "seconds 600"}, 60, true);
  EXPECT_LE(menu.frames, 6 + 600 / app::Runtime::kLongestSleep)
      << "the menu has nothing to wait for";
  const Transcript game = Play(InLife({"seconds 5", "seconds 80"}), 60, true);
  // 80 s of banner tips (one every 8 s) and whatever the new life set off in its first seconds.
  EXPECT_LE(game.frames, 2 + 5 * 60 / 10 + 80 / 8 * 2 + 80 / app::Runtime::kLongestSleep)
      << game.frames;
}

}  // namespace
