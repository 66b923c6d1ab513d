/*
 * Checks that GroupDigits sets spaces by counting characters from the right in threes, with a
 * minus sign counted as a character, so a sign can end up alone before the first space.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/DigitGrouping.h"

namespace {

TEST(DigitGrouping, SpacesFollowTheLengthOfTheText) {
  // -99 has three characters and stays whole; 99999999999 has eleven, the longest text still
  // grouped. INT64_MIN has no positive counterpart in 64 bits, so negating it would overflow.
  struct Case {
    int64_t value;
    const char* shown;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1 000"},
      {-99, "-99"},
      {-100, "- 100"},  // four characters, sign included
      {-1234, "-1 234"},
      {12345, "12 345"},
      {123456, "123 456"},
      {1234567, "1 234 567"},
      {-123456, "- 123 456"},
      {-1000000, "-1 000 000"},
      {12345678, "12 345 678"},
      {123456789, "123 456 789"},
      {1234567890, "1 234 567 890"},
      {-123456789, "- 123 456 789"},
      {99999999999, "99 999 999 999"},
      {-9999999999, "-9 999 999 999"},
      {100000000000, "100000000000"},  // twelve characters and more: unchanged
      {-99999999999, "-99999999999"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const Case& k : cases) EXPECT_EQ(game::GroupDigits(k.value), k.shown) << k.value;
}

}  // namespace
