// What the engine layer costs: building a scene, one frame of a busy scene, and routines.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Registry.h"
#include "app/Runtime.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Localization.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace {

// A component with the shape of a shop: a few fields, a text it rewrites every frame.
class BenchWorker : public platform::Component {
 public:
  int32_t count = 0;
  platform::Object* label = nullptr;
  template <class V>
  void visit(V& v) {
    v("count", count);
    v("label", label);
  }
  void Update() override {
    ++count;
    if (label) label->SetText(count % 2 ? "1 000" : "1 000");
  }
  platform::Routine Tick() {
    for (;;) {
      ++count;
      co_await platform::WaitForSeconds(0);
    }
  }
};
STREETLIFE_COMPONENT(BenchWorker)

std::string SceneOf(int components) {
  std::string objects, list;
  for (int i = 0; i < components; ++i) {
    std::string n = std::to_string(i);
    objects += std::string(i ? "," : "") + "{\"id\": \"label" + n + "\", \"kind\": \"text\"}";
    list += std::string(i ? "," : "") + "{\"type\": \"BenchWorker\", \"id\": \"w" + n +
            "\", \"fields\": {\"label\": \"#label" + n + "\"}}";
  }
  return "{\"objects\": [" + objects + "], \"components\": [" + list + "]}";
}

void BM_BuildGameScene(benchmark::State& state) {
  platform::DirAssets assets(STREETLIFE_ASSETS_DIR);
  platform::Localization() = platform::LocalizationTable();
  try {
    platform::Localization().ReadFolder(assets, "Localization");
    platform::Localization().SetLanguage("Russian");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  platform::SceneSource source;
  source.assets = &assets;
  source.findType = [](const std::string& t) { return app::Registry::Global().Find(t); };
  source.lookupKey = [](const std::string& key, std::string& out) {
    if (!platform::Localization().Has("Russian", key)) return out = "no " + key, false;
    out = platform::Localization().Get(key);
    return true;
  };
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(platform::BuildScene("GameScene", source));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
}
BENCHMARK(BM_BuildGameScene)->Unit(benchmark::kMicrosecond);

void BM_FrameOf50Components(benchmark::State& state) {
  platform::MemoryAssets assets;
  assets.Add("scenes/Busy.json", SceneOf(50));
  app::Runtime runtime(assets, "English");
  runtime.Start("Busy");
  runtime.Frame(1.0f / 60);
  for (auto _ : state) runtime.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf50Components)->Unit(benchmark::kMicrosecond);

void BM_Start1000Routines(benchmark::State& state) {
  BenchWorker owner;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) owner.StartRoutine("Tick", owner.Tick());
    state.PauseTiming();
    owner.StopAllRoutines();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Start1000Routines)->Unit(benchmark::kMicrosecond);

void BM_Resume1000Routines(benchmark::State& state) {
  BenchWorker owner;
  for (int i = 0; i < 1000; ++i) owner.StartRoutine("Tick", owner.Tick());
  for (auto _ : state) {
    ++platform::Clock::frameCount;
    platform::Clock::time += 1.0 / 60;
    platform::RoutineScheduler::Current().Tick();
  }
  owner.StopAllRoutines();
}
BENCHMARK(BM_Resume1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
