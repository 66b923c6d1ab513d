// The page's module: the game, its packed data and the localStorage store behind a few calls
// that the renderer (app.mjs) makes. Nothing here knows a panel, a shop or a price.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "platform/Json.h"
#include "shells/web/Bridge.h"
#include "shells/web/FrameWorkload.h"
#include "shells/web/LocalStoragePrefs.h"
#include "shells/web/PackedAssets.h"
#include "shells/web/WebShare.h"

namespace web {
namespace {

class WebGame {
 public:
  explicit WebGame(const std::string& languageCode) : bridge_(Options(languageCode)) {}

  std::string startupError() const { return bridge_.startupError(); }
  std::string frame(double seconds) { return bridge_.Frame(seconds); }
  double nextFrameIn() const { return bridge_.NextFrameIn(); }
  std::string press(uint32_t generation, uint32_t handle) {
    return bridge_.Press(generation, handle);
  }
  std::string slide(uint32_t generation, uint32_t handle, double value) {
    return bridge_.Slide(generation, handle, value);
  }
  std::string enter(uint32_t generation, uint32_t handle, std::string text) {
    return bridge_.Enter(generation, handle, text);
  }
  void pause(bool paused) { bridge_.Pause(paused); }
  void focus(bool focused) { bridge_.Focus(focused); }
  void quit() { bridge_.Quit(); }
  void deferHiddenWindows(bool defer) { bridge_.DeferHiddenWindows(defer); }
  std::string expand(uint32_t generation, uint32_t handle) {
    return bridge_.Expand(generation, handle);
  }

 private:
  static app::GameOptions Options(const std::string& languageCode) {
    app::GameOptions o;
    o.assets = PackedAssets();
    o.prefs = std::make_unique<LocalStoragePrefs>();
    o.share = std::make_unique<WebShare>();
    // An empty code would make the game ask the process environment, which a page has not got.
    o.languageCode = languageCode.empty() ? "en" : languageCode;
    return o;
  }

  Bridge bridge_;
};

// Milliseconds per frame of the shared workload, as JSON ({"msPerFrame": …} or {"error": …});
// `frames` < 1 times as many frames as the native benchmark does. Only the benchmark page calls
// it, never alongside a WebGame: both would own the engine.
std::string benchmarkFrames(int frames) {
  platform::Json out = platform::Json::object();
  std::string error;
  std::unique_ptr<app::Game> game = StartFrameWorkload(PackedAssets(), error);
  if (!game) {
    out["error"] = error;
    return out.dump();
  }
  if (frames < 1) frames = kWorkloadFrames;
  double start = emscripten_get_now();
  try {
    for (int i = 0; i < frames; ++i) game->runtime().Frame(kWorkloadFrameSeconds);
  } catch (const std::exception& e) {
    out["error"] = e.what();
    return out.dump();
  }
  double elapsed = emscripten_get_now() - start;
  out["frames"] = frames;
  out["msPerFrame"] = elapsed / frames;
  return out.dump();
}

}  // namespace
}  // namespace web

// The page always hands the game its packed assets and the browser's store: it has no files to
// open, and links none of the code that would.
namespace app {
std::unique_ptr<platform::Assets> OpenAssetsFolder(const std::string& dir) {
  throw StartupError("the page has no assets folder (" + dir + ")");
}
std::unique_ptr<platform::PrefsStore> OpenPrefsFile(const std::string&, platform::DebugLog*) {
  throw StartupError("the page has no preferences file");
}
}  // namespace app

EMSCRIPTEN_BINDINGS(streetlife) {
  emscripten::class_<web::WebGame>("WebGame")
      .constructor<std::string>()
      .function("startupError", &web::WebGame::startupError)
      .function("frame", &web::WebGame::frame)
      .function("nextFrameIn", &web::WebGame::nextFrameIn)
      .function("press", &web::WebGame::press)
      .function("slide", &web::WebGame::slide)
      .function("enter", &web::WebGame::enter)
      .function("pause", &web::WebGame::pause)
      .function("focus", &web::WebGame::focus)
      .function("quit", &web::WebGame::quit)
      .function("deferHiddenWindows", &web::WebGame::deferHiddenWindows)
      .function("expand", &web::WebGame::expand);
  emscripten::function("benchmarkFrames", &web::benchmarkFrames);
}
