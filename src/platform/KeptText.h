// A text that one component keeps up to date every frame, built only when what it is made of
// changes.
//
// The component still writes it in every frame where it could differ: a write is skipped only
// while the inputs are those of the last write AND the target still holds what that write left
// (for a screen object: its revision has not moved since; for a field: it still equals the text).
// So a text written meanwhile by anything else (a console command, another component) is put
// right within a frame, as it would be if it were rebuilt every frame.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace platform {

// Whether `now` are the inputs `kept`, compared one by one in their order: what std::tuple's ==
// does, written out so that it is inlined into the step that asks (the web build called
// std::tuple's out of line, for every kept text, every frame).
template <class... Inputs>
inline bool SameInputs(const std::tuple<Inputs...>& kept, const Inputs&... now) {
  return std::apply([&](const Inputs&... was) { return ((was == now) && ...); }, kept);
}

template <class... Inputs>
class KeptText {
 public:
  // Sets `widget`'s text to make() (a null widget is skipped).
  template <class Make>
  void Show(Object* widget, Make&& make, const Inputs&... inputs) {
    if (!widget) return;
    if (widget == widget_ && widget->revision() == revision_ && SameInputs(inputs_, inputs...))
      return;
    widget->SetText(make());
    widget_ = widget;
    revision_ = widget->revision();
    inputs_ = std::tie(inputs...);
  }

  // Sets the string field `field` to make().
  template <class Make>
  void Keep(std::string& field, Make&& make, const Inputs&... inputs) {
    if (kept_ && SameInputs(inputs_, inputs...) && field == text_) return;
    field = make();
    text_ = field;
    kept_ = true;
    inputs_ = std::tie(inputs...);
  }

 private:
  const Object* widget_ = nullptr;
  uint64_t revision_ = 0;  // every object has a revision above 0 from its start
  bool kept_ = false;
  std::string text_;
  std::tuple<Inputs...> inputs_{};
};

// How many times a field was set by its path (the console's `set`) in this process. A step that
// keeps what it wrote counts every such set as a change of its inputs: the field set may be any
// one it reads (a catalogue's price text, a widget it writes).
uint64_t FieldSetsByPath();
void CountFieldSetByPath();

// A per-frame step that writes many screen objects from a few inputs (a shop's price texts and
// bought marks from its catalogue, the possessions and the language). It runs in every frame
// where its writes could differ from what the screen holds: an input is not the last run's, a
// field was set by path, or an object it writes has moved since that run (its revision says
// so). Otherwise every object still holds what the step would write, and the step is skipped;
// so a write by anything else is put right within a frame, as if the step ran every frame.
template <class... Inputs>
class KeptStep {
 public:
  // What `objects` is handed: keep(object) and keep(widgets) name objects the step writes
  // (null ones are skipped).
  class Keep {
   public:
    void operator()(const Object* object) {
      if (!object) return;
      kept_.push_back(object);
      sum_ += object->revision();
    }
    void operator()(const std::vector<Object*>& objects) {
      for (const Object* o : objects) (*this)(o);
    }

   private:
    friend class KeptStep;
    Keep(std::vector<const Object*>& kept, uint64_t& sum) : kept_(kept), sum_(sum) {}
    std::vector<const Object*>& kept_;
    uint64_t& sum_;
  };

  // Runs step() unless nothing it is made from has changed; after a run, objects(keep) names
  // every object the step writes.
  template <class Step, class Objects>
  void Run(Step&& step, Objects&& objects, const Inputs&... inputs) {
    const uint64_t sets = FieldSetsByPath();
    if (ran_ && sets == sets_ && SameInputs(inputs_, inputs...) && Held()) return;
    step();
    ran_ = true;
    sets_ = sets;
    inputs_ = std::tie(inputs...);
    kept_.clear();
    keptSum_ = 0;
    Keep keep(kept_, keptSum_);
    objects(keep);
  }

 private:
  // An object's revision only ever grows (each change takes the next one of the process), so
  // the sum of the kept objects' revisions is the sum taken after the run exactly when none of
  // them has moved since: one addition an object instead of a compare and a branch.
  bool Held() const {
    uint64_t sum = 0;
    for (const Object* object : kept_) sum += object->revision();
    return sum == keptSum_;
  }

  bool ran_ = false;
  uint64_t sets_ = 0;
  std::tuple<Inputs...> inputs_{};
  std::vector<const Object*> kept_;
  uint64_t keptSum_ = 0;
};

}  // namespace platform
