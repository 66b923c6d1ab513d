// Small components for the engine's own tests: they record what the engine did to them.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace probe {

// A nested record, so that Probe can show the engine a list of structures as well as plain values.
struct Entry {
  std::string name;
  int32_t cost = 0;
  template <class V>
  void visit(V& v) {
    v("name", name);
    v("cost", cost);
  }
};

// Its fields cover the kinds of value a component can expose, and its operations cover different
// argument types. The engine callbacks append to events in the order they arrive.
class Probe : public platform::Component {
 public:
  int32_t count = 0;
  int64_t big = 0;
  float level = 0;
  bool flag = false;
  std::string label;
  platform::Object* box = nullptr;
  Probe* other = nullptr;
  std::vector<int32_t> list;
  std::vector<Entry> entries;
  std::vector<platform::Object*> buttons;
  int32_t ticks = 0;
  std::vector<std::string> events;

  // The names given here are the ones the visitor sees. The events list is left out, so tests read
  // it from the object itself.
  template <class V>
  void visit(V& v) {
    v("count", count);
    v("big", big);
    v("level", level);
    v("flag", flag);
    v("label", label);
    v("box", box);
    v("other", other);
    v("list", list);
    v("entries", entries);
    v("buttons", buttons);
    v("ticks", ticks);
  }
  template <class V>
  static void operations(V& v) {
    v("Bump", &Probe::Bump);
    v("Add", &Probe::Add);
    v("SetLevel", &Probe::SetLevel);
    v("Rename", &Probe::Rename);
    v("Twice", &Probe::Twice);
    v("StartTicker", &Probe::StartTicker);
    v("StopTicker", &Probe::StopTicker);
    v("Go", &Probe::Go);
    v("Combine", &Probe::Combine);
  }

  void Bump() { ++count; }
  void Add(int32_t n) { count += n; }
  void SetLevel(float f) { level = f; }
  void Rename(std::string s) { label = std::move(s); }
  int32_t Twice(int32_t n) { return 2 * n; }
  // StopTicker finds the routine by this same name, so the two strings must match.
  void StartTicker() { StartRoutine("Ticker", Ticker()); }
  void StopTicker() { StopRoutine("Ticker"); }
  void Go(std::string scene);
  // Shows that both arguments arrive in order: (true, 5) gives 5, (false, 5) gives -5.
  void Combine(bool a, int32_t b) { count = a ? b : -b; }

  // Counts before it waits, so the first tick does not need a second to pass. The loop has no end
  // of its own.
  platform::Routine Ticker() {
    for (;;) {
      ++ticks;
      co_await platform::WaitForSeconds(1);
    }
  }

  void Awake() override { events.push_back("Awake"); }
  void Start() override { events.push_back("Start"); }
  void Update() override { events.push_back("Update"); }
  void OnApplicationPause(bool p) override { events.push_back(p ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool f) override { events.push_back(f ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { events.push_back("Quit"); }
  // Records the id outside the object, because events is gone once the probe is destroyed.
  void OnDestroy() override;
};

// Records destroyed probes, so tests can see the end of a scene.
std::vector<std::string>& Destroyed();

}  // namespace probe
