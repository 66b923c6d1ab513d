#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/TempDir.h"
#include "shells/tui/FileShare.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileShare, EachShareIsANewFileOfTheTextInTheFolderItsPathShown) {
  platform::TempDir dir;
  tui::FileShare share(dir / "made/on/demand");
  const platform::Shared first = share.Share("Итоги жизни\nВозраст: 80 лет 0 дней\n");
  const platform::Shared second = share.Share("second");
  ASSERT_EQ(first.where, platform::Shared::Where::File) << first.error;
  ASSERT_EQ(second.where, platform::Shared::Where::File) << second.error;
  EXPECT_NE(first.path, second.path);  // nothing written over, even within one second
  EXPECT_EQ(first.path.rfind(dir / "made/on/demand/summary-", 0), 0u) << first.path;
  EXPECT_EQ(Read(first.path), "Итоги жизни\nВозраст: 80 лет 0 дней\n");
  EXPECT_EQ(Read(second.path), "second");
}

TEST(FileShare, AFolderThatCannotBeWrittenIsAFailureThatSaysWhere) {
  platform::TempDir dir;
  std::ofstream(dir / "file") << "x";
  tui::FileShare share(dir / "file");  // a file where the folder should be
  const platform::Shared shared = share.Share("text");
  EXPECT_EQ(shared.where, platform::Shared::Where::Nowhere);
  EXPECT_NE(shared.error.find(dir / "file"), std::string::npos) << shared.error;
}

}  // namespace
