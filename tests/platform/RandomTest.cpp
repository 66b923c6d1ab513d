#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/Random.h"

namespace platform {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(Random, FloatRangeIncludesBothEnds) {
  MersenneRandom random(7);
  // Between two neighbouring floats every draw lands on one end or the other.
  const float low = 1.0f, high = std::nextafter(1.0f, 2.0f);
  std::set<float> seen;
  for (int i = 0; i < 200; ++i) seen.insert(random.Range(low, high));
  EXPECT_EQ(seen, (std::set<float>{low, high}));

  for (int i = 0; i < 10000; ++i) {
    const float x = random.Range(-0.5f, 2.0f);
    ASSERT_GE(x, -0.5f);
    ASSERT_LE(x, 2.0f);
    const float wide =
        random.Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    ASSERT_TRUE(std::isfinite(wide));
  }
}

TEST(Random, IntRangeExcludesItsMaximumAndIsUniform) {
  MersenneRandom random(11);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) {
    const int32_t x = random.Range(0, 6);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 6);
    ++counts[static_cast<size_t>(x)];
  }
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);

  // The widest range needs 64-bit arithmetic; drawn in 32 bits it would overflow.
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    const int32_t x = random.Range(kMin, kMax);
    negative |= x < 0;
    positive |= x > 0;
    ASSERT_NE(x, kMax);
  }
  EXPECT_TRUE(negative && positive);
  EXPECT_EQ(random.Range(kMax - 1, kMax), kMax - 1);
  EXPECT_EQ(random.Range(kMin, kMin + 1), kMin);
}

TEST(Random, EmptyRangesGiveTheirMinimum) {
  MersenneRandom engine(1);
  ClockSeededRandom fresh(uint64_t{1});
  for (RandomSource* source : std::vector<RandomSource*>{&engine, &fresh}) {
    EXPECT_EQ(source->Range(5, 5), 5);
    EXPECT_EQ(source->Range(5, 2), 5);
    EXPECT_EQ(source->Range(kMax, kMin), kMax);
    EXPECT_EQ(source->Range(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(source->Range(2.0f, 1.0f), 2.0f);
    EXPECT_EQ(source->Range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_TRUE(std::isnan(source->Range(std::nanf(""), 1.0f)));
  }
}

// The same seed must give the same game natively and in the web build, whose C++ library has
// other distribution algorithms: these sequences are fixed.
TEST(Random, SeededSourcesAreReproducible) {
  const std::vector<int32_t> engineSequence{42, 67, 76, 14, 26, 35};
  const std::vector<int32_t> freshSequence{60, 16, 41, 10, 36, 55};
  auto draw = [](RandomSource& source) {
    std::vector<int32_t> out;
    for (int i = 0; i < 6; ++i) out.push_back(source.Range(0, 100));
    return out;
  };
  MersenneRandom engine(42), engineAgain(42);
  EXPECT_EQ(draw(engine), engineSequence);
  EXPECT_EQ(draw(engineAgain), engineSequence);
  EXPECT_EQ(engine.Range(0.0f, 1.0f), 0.256563365f);

  // A seeded fresh source depends on its seed and its own draws, not on other sources' draws.
  ClockSeededRandom fresh(uint64_t{42});
  ClockSeededRandom(uint64_t{42}).Range(0, 100);
  ClockSeededRandom freshAgain(uint64_t{42});
  EXPECT_EQ(draw(fresh), freshSequence);
  EXPECT_EQ(draw(freshAgain), freshSequence);
  ClockSeededRandom other(uint64_t{43});
  EXPECT_NE(draw(other), freshSequence);
}

// The small generator is SplitMix64, whose published first outputs from seed 0 begin
// e220a8397b1dcdaf, 6e789e6aa1b965f4, 06c45d188009454f: a word is the high half. Run natively and
// under node, this pins the same words and draws in both builds.
TEST(Random, SmallGeneratorDrawsAFixedSequence) {
  SmallRandom zero(0);
  EXPECT_EQ(zero.Next(), 0xe220a839u);
  EXPECT_EQ(zero.Next(), 0x6e789e6au);
  EXPECT_EQ(zero.Next(), 0x06c45d18u);

  SmallRandom random(20261223);
  std::vector<int32_t> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(random.Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int32_t>{56, 30, 41, 38, 24, 23, 14, 32}));
  EXPECT_EQ(random.Range(-1.0f, 1.0f), 0.540167809f);
  EXPECT_EQ(random.Range(kMin, kMax), 1388843254);
}

TEST(Random, SmallGeneratorIsUniform) {
  SmallRandom random(5);
  std::vector<int> counts(10, 0);
  for (int i = 0; i < 100000; ++i) ++counts[static_cast<size_t>(random.Range(0, 10))];
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) sum += random.Range(0.0f, 1.0f);
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST(Random, FreshGeneratorsInTheSameClockTickDiffer) {
  // A frozen clock: every generator is made "in the same tick".
  ClockSeededRandom first([] { return uint64_t{123456789}; });
  ClockSeededRandom second([] { return uint64_t{123456789}; });
  std::set<int32_t> seen;
  for (int i = 0; i < 10; ++i) {
    seen.insert(first.Range(0, 1000000000));
    seen.insert(second.Range(0, 1000000000));
  }
  EXPECT_GE(seen.size(), 19u);
}

TEST(Random, ScriptedValuesComeFirstInOrder) {
  MersenneRandom real(3), realCopy(3);
  ScriptedRandom scripted(real);
  scripted.Enqueue({2, 0.25, 1, 0});
  EXPECT_EQ(scripted.Range(0, 3), 2);
  EXPECT_EQ(scripted.Range(0.0f, 1.0f), 0.25f);
  EXPECT_EQ(scripted.Range(0.0f, 1.0f), 1.0f);  // the maximum of a real range is a valid draw
  EXPECT_EQ(scripted.Range(0, 1), 0);
  EXPECT_EQ(scripted.pending(), 0u);
  // Then the wrapped source, untouched by the scripted draws.
  EXPECT_EQ(scripted.Range(0, 1000), realCopy.Range(0, 1000));
  EXPECT_EQ(scripted.Range(0.0f, 1.0f), realCopy.Range(0.0f, 1.0f));
  // A script of 0.1 fits a range that ends at the float nearest 0.1.
  scripted.Enqueue(0.1);
  EXPECT_EQ(scripted.Range(0.1f, 1.0f), 0.1f);
}

TEST(Random, ScriptedValueOutsideItsDrawFails) {
  MersenneRandom real(3);
  ScriptedRandom scripted(real);
  const struct {
    double value;
    bool integer;  // else a real draw from 0 to 1
    const char* message;
  } cases[] = {
      {5, true, "scripted draw 5 outside [0, 3)"},
      {3, true, "scripted draw 3 outside [0, 3)"},
      {-1, true, "scripted draw -1 outside [0, 3)"},
      {1.5, true, "scripted draw 1.5 is not a whole number in [0, 3)"},
      {1e300, true, "scripted draw 1E+300 outside [0, 3)"},
      {1.5, false, "scripted draw 1.5 outside [0, 1]"},
      {-0.25, false, "scripted draw -0.25 outside [0, 1]"},
      {1e300, false, "scripted draw 1E+300 outside [0, 1]"},
      {std::nan(""), false, "scripted draw NaN outside [0, 1]"},
  };
  for (const auto& c : cases) {
    scripted.Enqueue({c.value, 1});
    try {
      if (c.integer) {
        scripted.Range(0, 3);
      } else {
        scripted.Range(0.0f, 1.0f);
      }
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(dynamic_cast<const ScriptedDrawError*>(&e), nullptr);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The bad value is used up; the script goes on with the next one.
    EXPECT_EQ(scripted.Range(0, 3), 1);
  }
  // An empty range has one valid result, its minimum.
  scripted.Enqueue({4, 5});
  EXPECT_EQ(scripted.Range(4, 4), 4);
  EXPECT_THROW(scripted.Range(4, 4), ScriptedDrawError);
}

}  // namespace
}  // namespace platform
