// Random numbers: the engine's source and the "fresh generator seeded from the clock" source.
//
// The game draws from two sources and each of its rules says which. Both are reached through
// RandomSource so the console can seed them (--seed N) and tests can script exact draws
// (ScriptedRandom). Draws map generator words to ranges by our own exact rejection sampling, not
// by std::uniform_*_distribution, whose algorithms differ between C++ libraries: a seed gives the
// same sequence natively and in the web build. SmallRandom is the one generator of our own; it is
// what anything that needs cheap or reproducible draws (fresh draws, simulated lives) builds on.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
#include <stdexcept>

namespace platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A real number in [minInclusive, maxInclusive], both ends included; minInclusive when
  // maxInclusive <= minInclusive or a bound is not finite.
  virtual float Range(float minInclusive, float maxInclusive) = 0;
  // A whole number in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
};

// A small seeded generator (SplitMix64: 64 bits of state, a few arithmetic steps a word), fully
// specified by its seed, so a seed draws the same words on every platform and C++ library. It
// passes the usual statistical batteries, which is more than any rule of the game asks.
class SmallRandom : public RandomSource {
 public:
  explicit SmallRandom(uint64_t seed) : state_(seed) {}
  // The next 32-bit word (the high half of the next 64-bit output).
  uint32_t Next();
  // Where the generator is: a SmallRandom made from it goes on with the same words.
  uint64_t state() const { return state_; }
  float Range(float minInclusive, float maxInclusive) override;
  int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;

 private:
  uint64_t state_;
};

// The engine's generator: one mt19937 for the whole run, seedable.
class MersenneRandom : public RandomSource {
 public:
  explicit MersenneRandom(uint32_t seed);
  MersenneRandom();  // seeded from the clock
  float Range(float minInclusive, float maxInclusive) override;
  int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;

 private:
  std::mt19937 generator_;
};

// A new generator for every draw. Seeding from the clock alone would make two generators created
// in the same clock tick return the same numbers, so each seed mixes the clock with a process-wide
// counter. Given a seed (--seed N) it mixes that seed with a counter of its own draws instead, so
// the sequence depends on nothing else in the process. The generator is a SmallRandom: making one
// costs a clock read and a few multiplications, not the thousands of steps of seeding an mt19937.
class ClockSeededRandom : public RandomSource {
 public:
  using Clock = uint64_t (*)();               // a plain function: it is called on every draw
  ClockSeededRandom();                        // the system's clock
  explicit ClockSeededRandom(Clock clock);    // for tests that freeze the clock
  explicit ClockSeededRandom(uint64_t seed);  // deterministic
  float Range(float minInclusive, float maxInclusive) override;
  int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;

 private:
  SmallRandom NewGenerator();

  Clock clock_ = nullptr;
  bool seeded_ = false;
  uint64_t seed_ = 0;
  uint64_t draws_ = 0;
};

// A value scripted for a draw does not fit the range the game asked for.
class ScriptedDrawError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns scripted values, in order, to the next draws; once they run out, draws go to the
// wrapped source. A value that does not fit its draw is used up and the draw throws
// ScriptedDrawError ("scripted draw 5 outside [0, 3)"), so the script can go on after reporting it.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(RandomSource& fallback) : fallback_(&fallback) {}
  void Enqueue(double value) { script_.push_back(value); }
  void Enqueue(std::initializer_list<double> values) { script_.insert(script_.end(), values); }
  void Clear() { script_.clear(); }
  size_t pending() const { return script_.size(); }
  RandomSource& fallback() const { return *fallback_; }

  float Range(float minInclusive, float maxInclusive) override;
  int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;

 private:
  RandomSource* fallback_;
  std::deque<double> script_;
};

}  // namespace platform
