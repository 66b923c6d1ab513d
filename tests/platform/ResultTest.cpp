#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace {

using platform::Fail;
using platform::Result;

struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};

TEST(Result, AValueOrItsFaultsNeverBoth) {
  Result<std::unique_ptr<Base>> made = std::make_unique<Derived>();
  ASSERT_TRUE(made.ok());
  EXPECT_NE(*made, nullptr);
  EXPECT_TRUE(made.errors().empty());
  EXPECT_EQ(made.error(), "");

  const Result<int> failed = Fail(std::vector<std::string>{"a.json: x: too big", "a.json: y: bad"});
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "a.json: x: too big");
  EXPECT_EQ(failed.allErrors(), "a.json: x: too big\na.json: y: bad");
  // Handed on to a caller of another type, the faults stay as they were.
  const Result<std::string> passed = failed.failure();
  EXPECT_EQ(passed.errors(), failed.errors());

  // A failure whose faults nobody wrote still fails, and says so.
  const Result<> unexplained = Fail(std::vector<std::string>{});
  EXPECT_FALSE(unexplained.ok());
  EXPECT_EQ(unexplained.error(), "failed");
  EXPECT_TRUE(Result<>().ok());
  // Zero, false and empty are values like any other.
  EXPECT_TRUE(Result<int>(0).ok());
  EXPECT_TRUE(Result<bool>(false).ok());
  EXPECT_TRUE(Result<std::string>(std::string()).ok());
}

}  // namespace
