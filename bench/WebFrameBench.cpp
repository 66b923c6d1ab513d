// One frame of the real game scene natively, the same workload the web build times in the page
// (bench/web compares the two).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Assets.h"
#include "shells/web/FrameWorkload.h"

namespace {

// Out of line, so that callgrind can count frames alone
// (valgrind --tool=callgrind --toggle-collect='*SteadyFrame*' ... --benchmark_filter=...).
[[gnu::noinline]] void SteadyFrame(app::Runtime& runtime) {
  runtime.Frame(web::kWorkloadFrameSeconds);
}

// Frames of the game scene, every per-frame step run in each (what the page times in wasm, which
// bench/web compares), or the steps left to the runtime: the same screen left alone settles, and
// a settled frame skips them. That is what a player's idle frames cost where a shell still runs
// them (the page and the terminal sleep instead).
void GameSceneFrames(benchmark::State& state, bool everyStep) {
  std::string error;
  std::unique_ptr<app::Game> game =
      web::StartFrameWorkload(std::make_unique<platform::DirAssets>(STREETLIFE_ASSETS_DIR), error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  game->runtime().RunEveryStep(everyStep);
  for (auto _ : state) SteadyFrame(game->runtime());
}

void BM_GameSceneFrame(benchmark::State& state) { GameSceneFrames(state, true); }
// As many frames as the page runs, so that both see the same stretch of the game.
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(web::kWorkloadFrames);

// Ten times as many, for bench/web to count natively in instructions, frame for frame what
// streetlife_wasm_frames runs (a longer stretch, so that the web side's start-up, counted too and
// taken off, is small beside it).
BENCHMARK(BM_GameSceneFrame)
    ->Name("BM_GameSceneFrameCounted")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10 * web::kWorkloadFrames);

void BM_SteadyGameSceneFrame(benchmark::State& state) { GameSceneFrames(state, false); }
BENCHMARK(BM_SteadyGameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
