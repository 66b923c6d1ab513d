// What keeping a life costs: its record written to the store (under "SV") and read back, all in
// memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/GameController.h"
#include "platform/Assets.h"
#include "platform/PrefsStore.h"
#include "shells/web/FrameWorkload.h"

namespace {

void BM_SaveAndLoadLife(benchmark::State& state) {
  std::string error;
  std::unique_ptr<app::Game> game =
      web::StartFrameWorkload(std::make_unique<platform::DirAssets>(STREETLIFE_ASSETS_DIR), error);
  auto* life = game ? dynamic_cast<game::GameController*>(
                          game->runtime().scene()->FindComponent("GameController"))
                    : nullptr;
  // Two failures meet here: the workload did not start, and error says why, or it started but its
  // scene has no component of that type.
  if (!life) {
    state.SkipWithError(game ? "no GameController in the game scene" : error.c_str());
    return;
  }
  for (auto _ : state) {
    life->SaveGame();
    // A fresh record each pass, so nothing read earlier can hide a field that was not read now.
    game::GameController::Save record;
    const auto errors =
        game::GameController::ReadSave(game->prefs().GetString("SV").value_or(""), record);
    // ReadSave returns its faults, and an empty list means the text was accepted; a missing key is
    // read as empty text.
    if (!errors.empty()) {
      state.SkipWithError(errors.front().c_str());
      break;
    }
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_SaveAndLoadLife)->Unit(benchmark::kMicrosecond);

}  // namespace
