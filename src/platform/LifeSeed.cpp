#include "platform/LifeSeed.h"

#include <chrono>

namespace platform {

LifeSeed::LifeSeed(RandomSource& engine, RandomSource& fresh, std::optional<uint64_t> newLifeSeeds)
    : engine_(engine), fresh_(fresh), newLifeSeeds_(newLifeSeeds) {}

uint64_t LifeSeed::Mix(uint64_t x) {
  SmallRandom r(x);
  const uint64_t high = r.Next();
  return high << 32 | r.Next();
}

void LifeSeed::Begin(uint64_t seed) {
  // Each source its own stream of the seed, so the one source's draws never shift the other's.
  Resume({seed, Mix(Mix(seed) ^ 1), Mix(Mix(seed) ^ 2)});
}

void LifeSeed::Resume(const LifePosition& position) {
  seed_ = position.seed;
  engine_.stream.emplace(position.engine);
  fresh_.stream.emplace(position.fresh);
}

void LifeSeed::End() {
  engine_.stream.reset();
  fresh_.stream.reset();
}

std::optional<LifePosition> LifeSeed::position() const {
  if (!seeded()) return std::nullopt;
  return LifePosition{seed_, engine_.stream->state(), fresh_.stream->state()};
}

uint64_t LifeSeed::NewLifeSeed() {
  if (newLifeSeeds_) return Mix(Mix(*newLifeSeeds_) ^ lives_++);
  // The clock and a count, so two lives begun in one tick differ.
  const auto now =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return Mix(now ^ Mix(lives_++));
}

float LifeSeed::Source::Range(float minInclusive, float maxInclusive) {
  return stream ? stream->Range(minInclusive, maxInclusive)
                : unseeded->Range(minInclusive, maxInclusive);
}

int32_t LifeSeed::Source::Range(int32_t minInclusive, int32_t maxExclusive) {
  return stream ? stream->Range(minInclusive, maxExclusive)
                : unseeded->Range(minInclusive, maxExclusive);
}

}  // namespace platform
