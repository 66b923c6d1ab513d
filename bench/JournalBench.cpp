// What the journal costs: one action of the player (a purchase that passes a quarter-day, then
// the frame after it) with the journal watching and with it detached; and an idle frame of the
// game scene, every per-frame step run, with and without it. The journal is written per action,
// never per frame: the idle frames should not tell the two apart.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Journal.h"
#include "platform/Scene.h"
#include "shells/console/Console.h"

namespace {

std::unique_ptr<console::Console> GameOnAPurchase(bool watched, std::string& error) {
  console::ConsoleOptions o;
  o.game.assetsDir = STREETLIFE_ASSETS_DIR;
  o.game.memoryPrefs = true;
  o.game.languageCode = std::string("ru");
  o.game.seed = 1;
  auto c = std::make_unique<console::Console>(std::move(o));
  // A meal that costs nothing and a fate far off: the action can repeat for ever, and what it
  // costs is the press, the quarter-day and the journal's entry (its "- 0" message).
  for (const char* line :
       {"call MenuController.StartNewGame", "frames 2", "press #btnStartLife",
        "set GameController.dayToDie 2000000", "set MealDrinksController.shopMealDrinks[2].cost 0",
        "set MealDrinksController.shopMealDrinks[2].satiety 0", "press #btnMealandDrinks",
        "frames 1"}) {
    std::string answer = c->Execute(line).value_or("");
    if (answer.rfind("error", 0) == 0) {
      error = std::string(line) + ": " + answer;
      return nullptr;
    }
  }
  if (!watched)
    for (auto& component : c->game().runtime().scene()->components)
      if (auto* journal = dynamic_cast<game::Journal*>(component.get())) journal->OnDestroy();
  return c;
}

void Action(benchmark::State& state, bool watched) {
  std::string error;
  std::unique_ptr<console::Console> c = GameOnAPurchase(watched, error);
  if (!c) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    c->Execute("press #buyMeal2");
    c->Execute("frames 1");
  }
}

void Idle(benchmark::State& state, bool watched) {
  std::string error;
  std::unique_ptr<console::Console> c = GameOnAPurchase(watched, error);
  if (!c) {
    state.SkipWithError(error.c_str());
    return;
  }
  app::Runtime& runtime = c->game().runtime();
  // The per-frame steps themselves, not the settled frames that skip them.
  runtime.RunEveryStep(true);
  for (auto _ : state) runtime.Frame(1.0f / 60);
}

void BM_ActionWithJournal(benchmark::State& state) { Action(state, true); }
void BM_ActionWithoutJournal(benchmark::State& state) { Action(state, false); }
void BM_IdleFrameWithJournal(benchmark::State& state) { Idle(state, true); }
void BM_IdleFrameWithoutJournal(benchmark::State& state) { Idle(state, false); }

BENCHMARK(BM_ActionWithJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionWithoutJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameWithJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameWithoutJournal)->Unit(benchmark::kMicrosecond);

}  // namespace
