// What a draw costs: from the fresh source (a new generator seeded from the clock every draw),
// seeded as the console and simulated lives seed it, and from the engine's reused generator.
#include <benchmark/benchmark.h>

#include "platform/Random.h"

namespace {

void BM_FreshDraw(benchmark::State& state) {
  platform::ClockSeededRandom fresh;
  for (auto _ : state) benchmark::DoNotOptimize(fresh.Range(0, 20));
}
BENCHMARK(BM_FreshDraw);

void BM_SeededFreshDraw(benchmark::State& state) {
  platform::ClockSeededRandom fresh(uint64_t{42});
  for (auto _ : state) benchmark::DoNotOptimize(fresh.Range(0, 20));
}
BENCHMARK(BM_SeededFreshDraw);

void BM_EngineDraw(benchmark::State& state) {
  platform::MersenneRandom engine(42);
  for (auto _ : state) benchmark::DoNotOptimize(engine.Range(0, 20));
}
BENCHMARK(BM_EngineDraw);

void BM_SmallGeneratorDraw(benchmark::State& state) {
  platform::SmallRandom small(42);
  for (auto _ : state) benchmark::DoNotOptimize(small.Range(0, 20));
}
BENCHMARK(BM_SmallGeneratorDraw);

}  // namespace
