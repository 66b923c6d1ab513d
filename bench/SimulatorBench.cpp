// What a simulated life costs: a bot playing the real game from 18 to its end (or to the age the
// simulator stops at). The simulator's budget is in climber lives a CPU-second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "sim/Bot.h"
#include "sim/Player.h"

namespace {

sim::PlayerOptions Options() {
  sim::PlayerOptions o;
  o.assetsDir = STREETLIFE_ASSETS_DIR;
  o.seed = 1;
  return o;
}

// One life a repetition, a new index each time (the same lives on every run).
void PlayLives(benchmark::State& state, const std::string& strategy, int32_t ageCap) {
  const sim::PlayerOptions options = Options();
  const sim::Knowledge knowledge = sim::Learn(options);
  uint64_t index = 0;
  int64_t taps = 0;
  for (auto _ : state) {
    const sim::Life life = sim::PlayLife(options, knowledge, strategy, index++, ageCap);
    taps += life.presses;
    benchmark::DoNotOptimize(life.endAge);
  }
  state.counters["lives/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["taps/s"] =
      benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kIsRate);
}

void BM_ClimberLife(benchmark::State& state) { PlayLives(state, "climber", sim::kAgeCap); }
BENCHMARK(BM_ClimberLife)->Unit(benchmark::kMillisecond)->Iterations(5);

// Climber lives to age 25 on J threads at once, two lives a thread: lives a wall-clock second
// should grow with J up to the cores the machine has free.
void BM_ClimberLivesOnThreads(benchmark::State& state) {
  const sim::PlayerOptions options = Options();
  const sim::Knowledge knowledge = sim::Learn(options);
  const uint64_t jobs = static_cast<uint64_t>(state.range(0));
  uint64_t lives = 0;
  for (auto _ : state) {
    const auto played = sim::PlayLives(options, knowledge, {"climber"}, 2 * jobs, jobs, {}, 25);
    lives += played.front().size();
    benchmark::DoNotOptimize(played.front().back().endAge);
  }
  state.counters["lives/s"] =
      benchmark::Counter(static_cast<double>(lives), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClimberLivesOnThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The first two years, where the ladder is climbed: every strategy.
void BM_FirstYears(benchmark::State& state, const char* strategy) {
  PlayLives(state, strategy, 20);
}
BENCHMARK_CAPTURE(BM_FirstYears, bottles, "bottles")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstYears, worker, "worker")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstYears, climber, "climber")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstYears, trader, "trader")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstYears, greedy, "greedy")->Unit(benchmark::kMillisecond);

}  // namespace
