// A float kept as JSON is the number its shortest text reads as: whole numbers take a quicker
// way there, which must land on the same value of the same type.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Json.h"
#include "platform/NumberText.h"

namespace {

using platform::Json;

TEST(JsonFromFloat, IsWhatItsTextReadsAs) {
  const float values[] = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.0f,
                          18.0f,
                          255.0f,
                          9999999.0f,
                          -9999999.0f,
                          1e7f,
                          -1e7f,
                          16777216.0f,
                          3e38f,
                          0.5f,
                          -0.1f,
                          0.004f,
                          0.73f,
                          1e-7f,
                          123456.5f,
                          std::numeric_limits<float>::denorm_min()};
  for (const float v : values) {
    const Json expected = Json::parse(platform::ToText(v), nullptr, false);
    const Json got = platform::JsonFromFloat(v);
    EXPECT_EQ(got.type(), expected.type()) << platform::ToText(v);
    EXPECT_EQ(got.dump(), expected.dump()) << platform::ToText(v);
  }
  EXPECT_TRUE(platform::JsonFromFloat(std::nanf("")).is_null());
  EXPECT_TRUE(platform::JsonFromFloat(std::numeric_limits<float>::infinity()).is_null());
}

}  // namespace
