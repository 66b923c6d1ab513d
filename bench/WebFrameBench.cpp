// One frame of the real game scene natively, the same workload the web build times in the page
// (bench/web compares the two).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Assets.h"
#include "shells/web/FrameWorkload.h"

namespace {

void BM_GameSceneFrame(benchmark::State& state) {
  std::string error;
  std::unique_ptr<app::Game> game =
      web::StartFrameWorkload(std::make_unique<platform::DirAssets>(STREETLIFE_ASSETS_DIR), error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) game->runtime().Frame(web::kWorkloadFrameSeconds);
}
// As many frames as the page runs, so that both see the same stretch of the game.
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(web::kWorkloadFrames);

}  // namespace
