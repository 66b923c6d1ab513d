// What the page's renderer sees of the game: the object tree once, then only what changed.
//
// The renderer knows nothing of the game. Each animation frame it calls Frame() with the time
// since the last one and gets back a report to apply, or an empty string when nothing on the
// screen changed, so an idle frame costs it nothing and writes nothing to the DOM. A report is
// one JSON object:
//   {"gen": 3, "full": true, "roots": [<object with "children">, ...], "notice": {...}}
//   {"gen": 3, "full": false, "objects": [<object without "children">, ...]}
// An object carries a handle "h" (its place in the current tree, for presses), its id, kind,
// facets (shown, text, fill with its "percent" text, color, enabled, x, y, angle; slider value,
// "valueText", min, max, whole; plays and animation once played), the layout hints (style,
// layout, label, height), "tap" when pressing it runs something and "closes" when it closes
// the window it sits in (Escape presses it). "gen" counts the trees: a press names the tree it was
// made on, and one made on an older tree is refused instead of reaching an object that is gone.
// A window that is not open may come without its contents ("deferred"), described when the
// page first shows it (DeferHiddenWindows, Expand).
// "notice" is there whenever what the player must be told changed: the store failed to save,
// a scene failed to load, or the game asked to quit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Game.h"
#include "platform/Json.h"

namespace platform {
class Object;
}

namespace web {

class Bridge {
 public:
  // A frame never advances the game by more than this: a phone that stalls, or a tab that comes
  // back after an hour, must not run an hour of countdowns in one step.
  static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

  // Never throws: a game that cannot start keeps the reason in startupError().
  explicit Bridge(app::GameOptions options);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  const std::string& startupError() const { return startupError_; }
  bool running() const { return game_ != nullptr; }

  // Steps one frame of `seconds` (clamped to 0..kMaxFrameSeconds past the wait NextFrameIn last
  // asked for; NaN counts as 0) and returns the report, "" when the screen stays as it is.
  std::string Frame(double seconds);
  // Seconds the page may wait before the next frame: 0 for the next animation frame, infinity
  // when only input (or the page coming back into view) needs one. A press or a slide made
  // after a wait first needs a frame of the time waited, so that what it starts waits from then.
  double NextFrameIn() const;
  // The report of what changed since the last one, without stepping.
  std::string Report();

  // Windows that are not open are reported without their contents ({"deferred": true}, their
  // own facets kept up to date): a scene with many windows reaches the screen sooner. Off by
  // default: the whole tree every time.
  void DeferHiddenWindows(bool defer) { deferWindows_ = defer; }
  // A deferred window of tree `generation` with everything in it as it is now, handles given,
  // and reported from then on as the rest; "" for a stale tree or a window already described.
  std::string Expand(uint32_t generation, uint32_t handle);

  // "" when done, else why not (a stale tree, an unknown handle, a hidden or disabled object).
  std::string Press(uint32_t generation, uint32_t handle);
  std::string Slide(uint32_t generation, uint32_t handle, double value);
  // What the player typed into an input.
  std::string Enter(uint32_t generation, uint32_t handle, const std::string& text);

  // The application's life: page hidden or shown, focus lost or regained, page left for good.
  void Pause(bool paused);
  void Focus(bool focused);
  void Quit();

  uint32_t generation() const { return generation_; }
  app::Game* game() { return game_.get(); }

 private:
  platform::Object* Resolve(uint32_t generation, uint32_t handle, std::string& why) const;
  // Which of an object's children a description holds.
  enum class Children { None, All, Later };
  // The members of a full report, without the braces around them.
  std::string Rebuild();
  std::string Partial() const;  // a partial report's members up to its first object
  void Describe(std::string& out, const platform::Object& o, size_t handle, Children children);
  std::vector<platform::Object*> Roots() const;
  platform::Json Notice() const;
  void AfterInput();
  void Guarded(const char* what, const std::function<void()>& step);

  std::unique_ptr<app::Game> game_;
  std::string startupError_;

  // The tree the renderer holds: handles index `objects_`, whose pointers are valid while
  // `generation_` stands (a scene change clears them before the old scene is freed).
  std::vector<platform::Object*> objects_;
  std::unordered_map<const platform::Object*, size_t> handles_;
  std::vector<platform::Object*> roots_;
  std::vector<std::vector<const platform::Object*>> children_;  // by handle, as last reported
  std::vector<bool> deferred_;  // by handle: a window reported without its contents
  bool deferWindows_ = false;
  uint32_t generation_ = 0;
  bool treeSent_ = false;
  uint64_t reported_ = 0;  // the newest object revision the renderer has

  std::string saveError_;  // the store's lastError() as last reported
  platform::SaveFault saveFault_ = platform::SaveFault::None;  // and its lastSaveFault()
  std::string sceneError_;
  std::string language_;  // the table's language as last reported
  bool quit_ = false;
  double planned_ = 0;  // the wait asked for after the last frame
  uint64_t noticeRevision_ = 1, noticeReported_ = 0;
};

}  // namespace web
