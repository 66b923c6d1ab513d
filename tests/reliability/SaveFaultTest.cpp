// A disk that fails while the life is saved: no space, a short write, a failed sync, a failed
// rename. Each leaves the previous store as it was and no temporary file, and the player is told
// in the game's words that the life was not saved, and why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/PrefsStore.h"
#include "platform/TempDir.h"
#include "support/GameConsole.h"

namespace {

using platform::FileCalls;
using platform::FilePrefsStore;
using platform::SaveFault;
using platform::TempDir;
using support::Cmd;
using support::Ok;

enum class Failing { None, NoSpace, ShortWrite, Fsync, Rename };

// The real calls, but for the one that a full or failing disk makes fail.
class FailingCalls : public FileCalls {
 public:
  Failing failing = Failing::None;

  ssize_t Write(int fd, const void* data, size_t size) override {
    if (failing == Failing::NoSpace) return Fail(ENOSPC);
    if (failing == Failing::ShortWrite) {
      // Half of it fits; the rest finds the disk full.
      if (wroteHalf_) return Fail(ENOSPC);
      wroteHalf_ = true;
      return FileCalls::Write(fd, data, size / 2);
    }
    return FileCalls::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    return failing == Failing::Fsync ? Fail(EIO) : FileCalls::Fsync(fd);
  }
  int Rename(const char* from, const char* to) override {
    return failing == Failing::Rename ? Fail(EIO) : FileCalls::Rename(from, to);
  }

 private:
  static int Fail(int error) {
    errno = error;
    return -1;
  }
  bool wroteHalf_ = false;
};

const struct Case {
  Failing failing;
  SaveFault fault;
  const char* step;    // what lastError() names
  const char* reason;  // the game's words, in English
} kCases[] = {
    {Failing::NoSpace, SaveFault::NoSpace, "cannot write", "there is no room left to save it"},
    {Failing::ShortWrite, SaveFault::NoSpace, "cannot write", "there is no room left to save it"},
    {Failing::Fsync, SaveFault::Failed, "cannot sync", "the disk could not write it"},
    {Failing::Rename, SaveFault::Failed, "cannot rename", "the disk could not write it"},
};

// The real game on a file store whose calls may fail.
std::unique_ptr<console::Console> GameOn(const std::string& path, FileCalls& calls,
                                         const std::string& language) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.prefs = std::make_unique<FilePrefsStore>(path, calls);
  options.game.languageCode = language;
  options.game.seed = 1;
  return std::make_unique<console::Console>(std::move(options));
}

TEST(SaveFault, EachFailingCallLeavesThePreviousStoreAndNoTemporary) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.step);
    TempDir dir;
    FailingCalls calls;
    FilePrefsStore store(dir / "prefs.json", calls);
    store.SetString("SV", "old");
    ASSERT_TRUE(store.Save()) << store.lastError();
    const std::string before = platform::ReadFileText(dir / "prefs.json").value_or("");

    calls.failing = k.failing;
    store.SetString("SV", std::string(10000, 'n'));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.lastSaveFault(), k.fault);
    EXPECT_NE(store.lastError().find(k.step), std::string::npos) << store.lastError();
    EXPECT_EQ(platform::ReadFileText(dir / "prefs.json").value_or(""), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});

    calls.failing = Failing::None;  // the disk recovers: the held changes go in
    ASSERT_TRUE(store.Save()) << store.lastError();
    EXPECT_EQ(store.lastSaveFault(), SaveFault::None);
    EXPECT_EQ(FilePrefsStore(dir / "prefs.json").GetString("SV"), std::string(10000, 'n'));
  }
}

TEST(SaveFault, ThePlayerIsToldTheLifeWasNotSavedAndWhy) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.step);
    TempDir dir;
    FailingCalls calls;
    auto game = GameOn(dir / "prefs.json", calls, "en");
    console::Console& c = *game;
    support::NewLife(c);
    Ok(c, "event pause");
    const std::string saved = platform::ReadFileText(dir / "prefs.json").value_or("");
    calls.failing = k.failing;
    Ok(c, "set GameController.MoneyValue 777");
    Ok(c, "event pause");
    EXPECT_EQ(Cmd(c, "status"),
              platform::Json(std::string("The life was not saved: ") + k.reason).dump());
    EXPECT_EQ(platform::ReadFileText(dir / "prefs.json").value_or(""), saved);
  }
}

TEST(SaveFault, TheMessageIsInTheGamesLanguage) {
  TempDir dir;
  FailingCalls calls;
  auto game = GameOn(dir / "prefs.json", calls, "ru");
  console::Console& c = *game;
  support::NewLife(c);
  calls.failing = Failing::NoSpace;
  Ok(c, "event pause");
  EXPECT_EQ(Cmd(c, "status"),
            platform::Json("Жизнь не сохранена: для сохранения не осталось места").dump());
}

// An unreadable save that cannot be set aside for want of room: the player is not told it was.
TEST(SaveFault, ASaveThatCouldNotBeSetAsideIsNotReportedAsSetAside) {
  TempDir dir;
  {
    FilePrefsStore store(dir / "prefs.json");
    store.SetString("SV", "not a saved life");
    ASSERT_TRUE(store.Save());
  }
  const std::string before = platform::ReadFileText(dir / "prefs.json").value_or("");
  FailingCalls calls;
  calls.failing = Failing::NoSpace;
  auto game = GameOn(dir / "prefs.json", calls, "en");
  console::Console& c = *game;
  Ok(c, "call MenuController.ContinueGame");
  Ok(c, "frames 2");
  EXPECT_EQ(Cmd(c, "status"),
            platform::Json("The save could not be read, and a new life begins; it could not be set "
                           "aside: there is no room left to save it")
                .dump());
  EXPECT_EQ(platform::ReadFileText(dir / "prefs.json").value_or(""), before);
}

#ifndef __EMSCRIPTEN__
// A process killed while it saved leaves "<name>.tmp-PID-N"; the next start removes those of
// processes that are gone, and nothing else.
TEST(SaveFault, TemporariesOfGoneProcessesAreRemovedOnOpening) {
  TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // a pid that no process has now
  const std::string gone = "prefs.json.tmp-" + std::to_string(child) + "-7";
  const std::string running = "prefs.json.tmp-1-0";  // pid 1 is always running
  const std::vector<std::string> kept = {"notes.txt", "prefs.json.tmp-x",
                                         "other.json.tmp-" + std::to_string(child) + "-1"};
  for (const std::string& name : std::vector<std::string>{gone, running, kept[0], kept[1], kept[2]})
    ASSERT_TRUE(std::ofstream(dir / name) << "left over") << name;
  FilePrefsStore store(dir / "prefs.json");
  std::vector<std::string> expected = kept;
  expected.push_back(running);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Names(), expected);
}
#endif

}  // namespace
