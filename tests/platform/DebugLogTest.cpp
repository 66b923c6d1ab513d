/*
 * Covers two places where a DebugLog can keep lines apart from stderr: a capture buffer emptied by
 * Take, and a file opened with OpenFile. Stderr is switched off wherever lines are written, which
 * keeps the test output quiet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"

namespace platform {
namespace {

TEST(DebugLog, CaptureHoldsLinesUntilTaken) {
  DebugLog log;
  log.SetStderr(false);
  log.Write("before capture");
  log.SetCapture(true);
  log.Write("one");
  log.Write("two");
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"one", "two"}));
  // Taking empties the buffer but leaves capture on, so "three" is still held afterwards.
  EXPECT_EQ(log.Take(), std::vector<std::string>{});
  log.Write("three");
  EXPECT_EQ(log.Take(), std::vector<std::string>{"three"});
}

TEST(DebugLog, FileIsAppendedToNotReplaced) {
  TempDir dir;
  dir.Write("debug.log", "from an earlier run\n");
  {
    DebugLog log;
    log.SetStderr(false);
    ASSERT_TRUE(log.OpenFile(dir / "debug.log"));
    log.Write("first");
    // Readable at once, before the log is closed: a crash loses nothing.
    EXPECT_EQ(ReadFileText(dir / "debug.log"), "from an earlier run\nfirst\n");
    // Opening the same path again on a log already writing to it must keep what is there.
    ASSERT_TRUE(log.OpenFile(dir / "debug.log"));
    log.Write("second");
  }
  EXPECT_EQ(ReadFileText(dir / "debug.log"), "from an earlier run\nfirst\nsecond\n");

  DebugLog log;
  std::string error;
  EXPECT_FALSE(log.OpenFile(dir / "missing/debug.log", &error));
  EXPECT_NE(error.find(dir / "missing/debug.log"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
