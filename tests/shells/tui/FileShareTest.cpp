/*
 * Shares texts through the terminal's file writer into a temporary folder, then reads the files
 * back and compares them with what was given. The result says where the text went, with either a
 * path or an error, so the tests check that first and stop if no file was made. The writer also
 * keeps a list of what it has written, which grows across the calls made on one object.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/TempDir.h"
#include "shells/tui/FileShare.h"

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so it fails the comparison with any expected text.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileShare, EachShareIsANewFileOfTheTextInTheFolderItsPathShown) {
  platform::TempDir dir;
  // None of these nested folders exists yet; the first share has to make them.
  tui::FileShare share(dir / "made/on/demand");
  const platform::Shared first = share.Share("Итоги жизни\nВозраст: 80 лет 0 дней\n", "summary");
  const platform::Shared second = share.Share("second", "summary");
  ASSERT_EQ(first.where, platform::Shared::Where::File) << first.error;
  ASSERT_EQ(second.where, platform::Shared::Where::File) << second.error;
  EXPECT_NE(first.path, second.path);  // nothing written over, even within one second
  EXPECT_EQ(first.path.rfind(dir / "made/on/demand/summary-", 0), 0u) << first.path;
  EXPECT_EQ(Read(first.path), "Итоги жизни\nВозраст: 80 лет 0 дней\n");
  EXPECT_EQ(Read(second.path), "second");
}

// One writer serves all the rows, so the newest entry of its list belongs to the current row and
// the final size equals the number of rows. A name with slashes, a capital letter or nothing in it
// falls back to "shared-".
TEST(FileShare, AFileIsNamedForWhatItHoldsAndACopyIsAFileToo) {
  platform::TempDir dir;
  tui::FileShare share(dir.path());
  struct Case {
    const char* name;
    bool copy;
    const char* begins;
  } cases[] = {
      {"life-code", false, "life-code-"},
      {"life-code", true, "life-code-"},  // a terminal has no clipboard the game can reach
      {"summary", true, "summary-"},
      // Only a plain word goes into the path.
      {"../../etc/passwd", false, "shared-"},
      {"Summary", false, "shared-"},
      {"", false, "shared-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Shared shared =
        c.copy ? share.Copy("SL1.x", c.name) : share.Share("SL1.x", c.name);
    ASSERT_EQ(shared.where, platform::Shared::Where::File) << shared.error;
    EXPECT_EQ(shared.path.rfind(dir / c.begins, 0), 0u) << shared.path;
    // The search starts just past the separator that follows the folder, so finding no further
    // slash means the file lies directly in it.
    EXPECT_EQ(shared.path.find('/', dir.path().size() + 1), std::string::npos) << shared.path;
    EXPECT_EQ(Read(shared.path), "SL1.x");
    // Kept for the shell to print once the game has given the screen back.
    ASSERT_FALSE(share.written().empty());
    EXPECT_EQ(share.written().back().path, shared.path);
    EXPECT_EQ(share.written().back().text, "SL1.x");
  }
  EXPECT_EQ(share.written().size(), std::size(cases));
}

// No folder can be made where a plain file already stands, which makes the write fail without
// touching permissions or filling a disk.
TEST(FileShare, AFolderThatCannotBeWrittenIsAFailureThatSaysWhere) {
  platform::TempDir dir;
  std::ofstream(dir / "file") << "x";
  tui::FileShare share(dir / "file");  // a file where the folder should be
  const platform::Shared shared = share.Share("text", "summary");
  EXPECT_EQ(shared.where, platform::Shared::Where::Nowhere);
  EXPECT_NE(shared.error.find(dir / "file"), std::string::npos) << shared.error;
}

}  // namespace
