// What the engine layer costs: building a scene, one frame of a busy scene, and routines.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Runtime.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Localization.h"
#include "platform/Reflect.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "support/TestServices.h"

namespace {

// A component with the shape of a shop: a few fields, a text it rewrites every frame.
class BenchWorker : public platform::Component {
 public:
  int32_t count = 0;
  platform::Object* label = nullptr;
  // SceneOf writes the key "label" under "fields", so the name given here has to match it; count
  // is not in that JSON.
  template <class V>
  void visit(V& v) {
    v("count", count);
    v("label", label);
  }
  void Update() override {
    ++count;
    if (label) label->SetText(count % 2 ? "1 000" : "1 000");
  }
  // Never finishes by itself: each pass counts once and suspends at co_await, so a started routine
  // lives until StopAllRoutines. Without the co_await the loop would never hand control back.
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
    // The comma goes before every entry but the first, which keeps the JSON valid: for 2
    // components the ids are label0 and label1, and the worker w1 points at "#label1". For 0 both
    // lists are empty.
    objects += std::string(i ? "," : "") + "{\"id\": \"label" + n + "\", \"kind\": \"text\"}";
    list += std::string(i ? "," : "") + "{\"type\": \"BenchWorker\", \"id\": \"w" + n +
            "\", \"fields\": {\"label\": \"#label" + n + "\"}}";
  }
  return "{\"objects\": [" + objects + "], \"components\": [" + list + "]}";
}

// The game scene from its files; with kept documents, only the building of its objects and
// components (the files parsed once, as a harness that builds it per input keeps them).
void BuildGameScene(benchmark::State& state, bool keepDocuments) {
  platform::DirAssets assets(STREETLIFE_ASSETS_DIR);
  probe::TestServices game(&assets);
  platform::LocalizationTable& texts = game.services.localization();
  try {
    texts.ReadFolder(assets, "Localization");
    texts.SetLanguage("Russian");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  platform::SceneSource source;
  source.assets = &assets;
  source.services = &game.services;
  source.findType = [](const std::string& t) { return platform::Registry::Global().Find(t); };
  source.lookupKey = [&texts](const std::string& key, std::string& out) {
    // The comma operator stores the reason in out and then returns false.
    if (!texts.Has("Russian", key)) return out = "no " + key, false;
    out = texts.Get(key);
    return true;
  };
  // Declared outside the loop so that what one build parses is still there for the next.
  platform::SceneDocuments documents;
  if (keepDocuments) source.documents = &documents;
  for (auto _ : state) {
    // The built scene is local to the pass, so tearing it down is timed along with building it.
    auto built = platform::BuildScene("GameScene", source);
    if (!built) {
      state.SkipWithError(built.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(built);
  }
}

void BM_BuildGameScene(benchmark::State& state) { BuildGameScene(state, false); }
BENCHMARK(BM_BuildGameScene)->Unit(benchmark::kMicrosecond);

void BM_BuildGameSceneFromKeptDocuments(benchmark::State& state) { BuildGameScene(state, true); }
BENCHMARK(BM_BuildGameSceneFromKeptDocuments)->Unit(benchmark::kMicrosecond);

void BM_FrameOf50Components(benchmark::State& state) {
  probe::TestServices game;
  // The scene exists only in memory and must be added before Start("Busy") looks for it.
  game.assets.Add("scenes/Busy.json", SceneOf(50));
  app::Runtime runtime(game.services, "English");
  runtime.Start("Busy");
  // One frame runs untimed, so that work done only on the first frame stays out of the figure.
  runtime.Frame(1.0f / 60);
  for (auto _ : state) runtime.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf50Components)->Unit(benchmark::kMicrosecond);

void BM_Start1000Routines(benchmark::State& state) {
  probe::TestServices game;
  BenchWorker owner;
  owner.Bind("owner", nullptr, game.services);
  for (auto _ : state) {
    // One pass is 1000 starts, so a result of 250 microseconds means 250 nanoseconds a routine.
    for (int i = 0; i < 1000; ++i) owner.StartRoutine("Tick", owner.Tick());
    state.PauseTiming();
    // Stopped off the clock; otherwise each pass would leave 1000 more routines running.
    owner.StopAllRoutines();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Start1000Routines)->Unit(benchmark::kMicrosecond);

void BM_Resume1000Routines(benchmark::State& state) {
  probe::TestServices game;
  BenchWorker owner;
  owner.Bind("owner", nullptr, game.services);
  platform::Clock& clock = game.services.clock();
  for (int i = 0; i < 1000; ++i) owner.StartRoutine("Tick", owner.Tick());
  for (auto _ : state) {
    // No Runtime drives this benchmark, so the clock is moved by hand, one frame of 1/60 second,
    // before the routines are ticked.
    ++clock.frameCount;
    clock.time += 1.0 / 60;
    game.services.routines().Tick();
  }
  // The suspended routines still refer to owner, so they are dropped while it is alive.
  owner.StopAllRoutines();
}
BENCHMARK(BM_Resume1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
