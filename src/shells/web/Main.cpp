// The page's module: the game, its packed data and the localStorage store behind a few calls
// that the renderer (app.mjs) makes. Nothing here knows a panel, a shop or a price.
//
// The calls are plain C functions: text goes in through a buffer the page fills with UTF-8
// (streetlife_input) and comes back as the length of the reply kept here (streetlife_reply),
// which the page decodes. No binding library: its glue and its start-up registrations were a
// good part of what a first visit downloads and runs before the first frame.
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

app::GameOptions Options(const std::string& languageCode) {
  app::GameOptions o;
  o.assets = PackedAssets();
  o.prefs = std::make_unique<LocalStoragePrefs>();
  o.share = std::make_unique<WebShare>();
  // An empty code would make the game ask the process environment, which a page has not got.
  o.languageCode = languageCode.empty() ? "en" : languageCode;
  return o;
}

// One game a page; the benchmark page makes none (both would own the engine).
std::unique_ptr<Bridge> bridge;
std::string input;  // what the page wrote for the next call
std::string reply;  // the last call's answer, until the next call

int Reply(std::string text) {
  reply = std::move(text);
  return static_cast<int>(reply.size());
}

// Milliseconds per frame of the shared workload, as JSON ({"msPerFrame": …} or {"error": …});
// `frames` < 1 times as many frames as the native benchmark does. Only the benchmark page calls
// it, never alongside a game: both would own the engine.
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

extern "C" {

// Room for `bytes` bytes of UTF-8 that the next call reads.
EMSCRIPTEN_KEEPALIVE char* streetlife_input(int bytes) {
  web::input.assign(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  return web::input.data();
}
EMSCRIPTEN_KEEPALIVE const char* streetlife_reply() { return web::reply.data(); }

// Starts the game in the language the input names; the reply is why it could not, else "".
EMSCRIPTEN_KEEPALIVE int streetlife_start() {
  web::bridge = std::make_unique<web::Bridge>(web::Options(web::input));
  return web::Reply(web::bridge->startupError());
}
EMSCRIPTEN_KEEPALIVE int streetlife_frame(double seconds) {
  return web::Reply(web::bridge->Frame(seconds));
}
EMSCRIPTEN_KEEPALIVE double streetlife_next_frame_in() { return web::bridge->NextFrameIn(); }
EMSCRIPTEN_KEEPALIVE int streetlife_press(uint32_t generation, uint32_t handle) {
  return web::Reply(web::bridge->Press(generation, handle));
}
EMSCRIPTEN_KEEPALIVE int streetlife_slide(uint32_t generation, uint32_t handle, double value) {
  return web::Reply(web::bridge->Slide(generation, handle, value));
}
// The text typed is the input.
EMSCRIPTEN_KEEPALIVE int streetlife_enter(uint32_t generation, uint32_t handle) {
  return web::Reply(web::bridge->Enter(generation, handle, web::input));
}
EMSCRIPTEN_KEEPALIVE int streetlife_expand(uint32_t generation, uint32_t handle) {
  return web::Reply(web::bridge->Expand(generation, handle));
}
EMSCRIPTEN_KEEPALIVE void streetlife_pause(int paused) { web::bridge->Pause(paused != 0); }
EMSCRIPTEN_KEEPALIVE void streetlife_focus(int focused) { web::bridge->Focus(focused != 0); }
EMSCRIPTEN_KEEPALIVE void streetlife_quit() { web::bridge->Quit(); }
EMSCRIPTEN_KEEPALIVE void streetlife_defer_hidden_windows(int defer) {
  web::bridge->DeferHiddenWindows(defer != 0);
}
EMSCRIPTEN_KEEPALIVE int streetlife_benchmark_frames(int frames) {
  return web::Reply(web::benchmarkFrames(frames));
}

}  // extern "C"
