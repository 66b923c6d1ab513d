#include "platform/Routine.h"

#include <algorithm>
#include <limits>

namespace platform {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& i : instances_)
    if (i->handle) i->handle.destroy();
}

void RoutineScheduler::Start(Component* owner, const std::string& name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  instances_.push_back(std::make_unique<Instance>(Instance{owner, name, h, clock_.time, 0}));
  Step(*instances_.back());
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Step(Instance& instance) {
  ++activity_;
  ++depth_;
  Instance* outer = running_;
  running_ = &instance;
  instance.handle.resume();
  running_ = outer;
  --depth_;
  instance.waitStart = clock_.time;
  instance.waitFrame = clock_.frameCount;
  if (instance.handle.done()) {
    std::exception_ptr error = instance.handle.promise().error;
    instance.stopped = true;
    dirty_ = true;
    if (error) std::rethrow_exception(error);
  }
}

void RoutineScheduler::Stop(Component* owner, const std::string& name) {
  for (auto& i : instances_)
    if (!i->stopped && i->owner == owner && i->name == name) {
      i->stopped = dirty_ = true;
      ++activity_;
    }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& i : instances_)
    if (!i->stopped && i->owner == owner) {
      i->stopped = dirty_ = true;
      ++activity_;
    }
  if (depth_ == 0) Compact();
}

int RoutineScheduler::Count(const Component* owner, const std::string& name) const {
  int n = 0;
  for (auto& i : instances_)
    if (!i->stopped && i->owner == owner && i->name == name) ++n;
  return n;
}

size_t RoutineScheduler::size() const {
  return std::count_if(instances_.begin(), instances_.end(),
                       [](const auto& i) { return !i->stopped; });
}

void RoutineScheduler::Tick() {
  // Instances started during this tick wait for a later frame, so only those present now run.
  const size_t count = instances_.size();
  try {
    for (size_t k = 0; k < count; ++k) {
      Instance& i = *instances_[k];
      if (i.stopped || i.waitFrame >= clock_.frameCount) continue;
      if (!Due(i)) continue;
      Step(i);
    }
  } catch (...) {
    Compact();
    throw;
  }
  Compact();
}

// A float wait against a sum of frame times: allow for the rounding of that sum.
bool RoutineScheduler::Due(const Instance& i) const {
  return !(clock_.time - i.waitStart + 1e-6 < static_cast<double>(i.handle.promise().waitSeconds));
}

// Never more than the true wait, so that a frame at this deadline finds the instance due.
double RoutineScheduler::SecondsLeft(const Instance& i) const {
  if (Due(i)) return 0;
  return static_cast<double>(i.handle.promise().waitSeconds) - (clock_.time - i.waitStart) - 1e-6;
}

double RoutineScheduler::SecondsToNextStep() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& i : instances_) {
    if (i->stopped) continue;
    next = std::min(next, SecondsLeft(*i));
  }
  return next;
}

void RoutineScheduler::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  // A stopped instance that is still on the stack is destroyed once it has suspended.
  auto dead = [&](const std::unique_ptr<Instance>& i) {
    if (!i->stopped) return false;
    if (i.get() == running_) {
      dirty_ = true;  // still on the stack: the next compaction takes it
      return false;
    }
    i->handle.destroy();
    return true;
  };
  instances_.erase(std::remove_if(instances_.begin(), instances_.end(), dead), instances_.end());
}

}  // namespace platform
