#include "platform/Random.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "platform/NumberText.h"

namespace platform {

namespace {

uint32_t NextWord(std::mt19937& generator) { return static_cast<uint32_t>(generator()); }
uint32_t NextWord(SmallRandom& generator) { return generator.Next(); }

// A draw in [0, count) from 32-bit generator words, count in [1, 2^32]: words at or above the
// largest multiple of count are redrawn, so every result is exactly equally likely.
template <class Generator>
uint64_t Below(Generator& generator, uint64_t count) {
  constexpr uint64_t kWords = uint64_t{1} << 32;
  const uint64_t limit = kWords - kWords % count;
  for (;;) {
    const uint64_t word = NextWord(generator);
    if (word < limit) return word % count;
  }
}

template <class Generator>
int32_t DrawInt(Generator& generator, int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // In 64 bits: the width of [INT32_MIN, INT32_MAX) does not fit in 32.
  const auto count = static_cast<uint64_t>(int64_t{maxExclusive} - minInclusive);
  return static_cast<int32_t>(int64_t{minInclusive} +
                              static_cast<int64_t>(Below(generator, count)));
}

// One of 2^24 + 1 evenly spaced points from min to max, both ends included.
template <class Generator>
float DrawFloat(Generator& generator, float minInclusive, float maxInclusive) {
  if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive) ||
      !(maxInclusive > minInclusive))
    return minInclusive;
  constexpr uint64_t kSteps = uint64_t{1} << 24;
  const uint64_t step = Below(generator, kSteps + 1);
  if (step == kSteps) return maxInclusive;
  // In double the width cannot overflow (it may exceed FLT_MAX) and the point is exact enough
  // that rounding to float only ever lands on a neighbour; the clamp keeps it in range.
  const double width = double{maxInclusive} - double{minInclusive};
  const auto value = static_cast<float>(double{minInclusive} + width * static_cast<double>(step) /
                                                                   static_cast<double>(kSteps));
  return value < minInclusive ? minInclusive : value > maxInclusive ? maxInclusive : value;
}

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15u;

// The output function of SplitMix64: a bijection of 64-bit words that scatters neighbours.
uint64_t Scramble(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

uint64_t SplitMix(uint64_t x) { return Scramble(x + kGolden); }

uint64_t ClockNow() {
  return static_cast<uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// The clock of the fresh draws, read once a draw. Where the system has a coarse clock (a few
// nanoseconds to read, not tens) that one, mixed with the fine clock as it read at the first
// draw so that two runs differ; within one of its ticks the process-wide counter tells the
// generators apart, as it does within a tick of any clock.
uint64_t DrawClock() {
#ifdef CLOCK_MONOTONIC_COARSE
  static const uint64_t start = ClockNow();
  timespec now{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
    return start ^
           (static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec));
#endif
  return ClockNow();
}

std::atomic<uint64_t> gGeneratorCount{0};

// SplitMix is a bijection, so for one base every index gives a different seed.
uint64_t SeedFor(uint64_t base, uint64_t index) { return SplitMix(SplitMix(base) ^ index); }

}  // namespace

uint32_t SmallRandom::Next() {
  state_ += kGolden;
  return static_cast<uint32_t>(Scramble(state_) >> 32);
}

float SmallRandom::Range(float minInclusive, float maxInclusive) {
  return DrawFloat(*this, minInclusive, maxInclusive);
}

int32_t SmallRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
  return DrawInt(*this, minInclusive, maxExclusive);
}

MersenneRandom::MersenneRandom(uint32_t seed) : generator_(seed) {}

MersenneRandom::MersenneRandom() {
  const uint64_t seed = SeedFor(ClockNow(), gGeneratorCount.fetch_add(1));
  std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
  generator_.seed(sequence);
}

float MersenneRandom::Range(float minInclusive, float maxInclusive) {
  return DrawFloat(generator_, minInclusive, maxInclusive);
}

int32_t MersenneRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
  return DrawInt(generator_, minInclusive, maxExclusive);
}

ClockSeededRandom::ClockSeededRandom() : clock_(DrawClock) {}
ClockSeededRandom::ClockSeededRandom(Clock clock) : clock_(clock) {}
ClockSeededRandom::ClockSeededRandom(uint64_t seed) : seeded_(true), seed_(seed) {}

SmallRandom ClockSeededRandom::NewGenerator() {
  if (seeded_) return SmallRandom(SeedFor(seed_, draws_++));
  return SmallRandom(SeedFor(clock_(), gGeneratorCount.fetch_add(1, std::memory_order_relaxed)));
}

float ClockSeededRandom::Range(float minInclusive, float maxInclusive) {
  auto generator = NewGenerator();
  return DrawFloat(generator, minInclusive, maxInclusive);
}

int32_t ClockSeededRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
  auto generator = NewGenerator();
  return DrawInt(generator, minInclusive, maxExclusive);
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
  if (script_.empty()) return fallback_->Range(minInclusive, maxInclusive);
  const double value = script_.front();
  script_.pop_front();
  // An empty range has the one result a real source gives it: its minimum.
  const float highest = maxInclusive > minInclusive ? maxInclusive : minInclusive;
  // Compared as the float the draw returns, so a script of 0.1 fits a range ending at 0.1f.
  const bool representable = std::fabs(value) <= std::numeric_limits<float>::max();
  const float drawn = representable ? static_cast<float>(value) : 0.0f;
  if (!representable || !(drawn >= minInclusive && drawn <= highest)) {
    throw ScriptedDrawError("scripted draw " + ToText(value) + " outside [" + ToText(minInclusive) +
                            ", " + ToText(maxInclusive) + "]");
  }
  return drawn;
}

int32_t ScriptedRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (script_.empty()) return fallback_->Range(minInclusive, maxExclusive);
  const double value = script_.front();
  script_.pop_front();
  const std::string range = "[" + ToText(minInclusive) + ", " + ToText(maxExclusive) + ")";
  const int64_t end = maxExclusive > minInclusive ? maxExclusive : int64_t{minInclusive} + 1;
  if (!(value >= minInclusive && value < static_cast<double>(end))) {
    throw ScriptedDrawError("scripted draw " + ToText(value) + " outside " + range);
  }
  if (value != std::floor(value)) {
    throw ScriptedDrawError("scripted draw " + ToText(value) + " is not a whole number in " +
                            range);
  }
  return static_cast<int32_t>(value);
}

}  // namespace platform
