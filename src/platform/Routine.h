// Timer routines: C++20 coroutines that the engine resumes after waits in seconds of game time.
//
//   Routine LoseTime() { while (timeLeft > 0) { co_await WaitForSeconds(1); --timeLeft; } }
//   StartRoutine("LoseTime", LoseTime());
//
// Starting a routine runs its first step at once; each start is an independent instance; stopping
// by name ends every instance of that name on that component. A wait of S seconds resumes in the
// first later frame at which S seconds of game time have passed, after that frame's per-frame work.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/Coroutine.h"

namespace platform {

class Component;

class Routine {
 public:
  struct promise_type {
    float waitSeconds = 0;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

// `co_await WaitForSeconds(s)`: s seconds of game time (the time scale applied).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

// Game time: the frame clock that routines wait on; each game has its own.
struct Clock {
  double time = 0;          // game seconds since start
  float deltaTime = 0;      // game seconds of the current frame
  float timeScale = 1;      // game seconds per real second
  uint64_t frameCount = 0;  // frames begun
};

// Holds every running routine of one game; the runtime ticks it once a frame.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void Start(Component* owner, const std::string& name, Routine routine);
  void Stop(Component* owner, const std::string& name);
  void StopAll(Component* owner);
  int Count(const Component* owner, const std::string& name) const;
  size_t size() const;

  // Resumes every instance whose wait is over; runs after the frame's per-frame work.
  void Tick();

  // Game seconds until the next instance is due (0: at the next frame), infinity when none waits.
  double SecondsToNextStep() const;
  // Counts starts, steps and stops: a frame that leaves it unchanged ran no routine.
  uint64_t activity() const { return activity_; }
  // A start that its owner keeps as a count (instances in step, see the countdown) is activity
  // all the same.
  void NoteStart() { ++activity_; }

 private:
  struct Instance {
    Component* owner;
    std::string name;
    Routine::Handle handle;
    double waitStart;
    uint64_t waitFrame;
    bool stopped = false;
  };
  // Runs one step; rethrows an error the routine raised.
  void Step(Instance& instance);
  double SecondsLeft(const Instance& instance) const;
  bool Due(const Instance& instance) const;
  void Compact();

  const Clock& clock_;
  std::vector<std::unique_ptr<Instance>> instances_;
  Instance* running_ = nullptr;
  int depth_ = 0;
  bool dirty_ = false;  // some instance has stopped and awaits removal
  uint64_t activity_ = 0;
};

}  // namespace platform
