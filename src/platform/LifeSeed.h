// A seeded life: every draw of the game's two random sources comes from the life's seed, each
// source from a stream of its own, and the place reached in each stream can be saved and taken up
// again, so a life replayed from its seed draws the same numbers for the same actions in the same
// order, and a continued one goes on with the sequence where it stopped. Outside a seeded life the
// draws go to the sources the game was given, as they are.
//
// The streams are SmallRandom generators, fully specified by their state, so a seed draws the
// same numbers natively and in the web build.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Random.h"

namespace platform {

// Where a seeded life has got to: its seed and the state of each stream.
struct LifePosition {
  uint64_t seed = 0;
  uint64_t engine = 0;
  uint64_t fresh = 0;
  bool operator==(const LifePosition&) const = default;
};

class LifeSeed {
 public:
  // The sources of unseeded play. Given `newLifeSeeds` (a seeded run: the console's --seed,
  // tests), new lives take their seeds from it in turn instead of from the clock.
  LifeSeed(RandomSource& engine, RandomSource& fresh,
           std::optional<uint64_t> newLifeSeeds = std::nullopt);

  // What the game draws from (the installed engine and fresh sources wrap these).
  RandomSource& engine() { return engine_; }
  RandomSource& fresh() { return fresh_; }

  // A seeded life starts from the beginning of its seed's streams, or goes on where it was.
  void Begin(uint64_t seed);
  void Resume(const LifePosition& position);
  // Back to unseeded play.
  void End();
  std::optional<LifePosition> position() const;
  bool seeded() const { return engine_.stream.has_value(); }

  // The seed of a new life that was given none.
  uint64_t NewLifeSeed();
  // A 64-bit mix of a word, for seeds made from other numbers (a date, a run's seed).
  static uint64_t Mix(uint64_t x);

 private:
  class Source : public RandomSource {
   public:
    explicit Source(RandomSource& unseeded) : unseeded(&unseeded) {}
    float Range(float minInclusive, float maxInclusive) override;
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;
    RandomSource* unseeded;
    std::optional<SmallRandom> stream;
  };

  Source engine_, fresh_;
  uint64_t seed_ = 0;
  std::optional<uint64_t> newLifeSeeds_;
  uint64_t lives_ = 0;
};

}  // namespace platform
