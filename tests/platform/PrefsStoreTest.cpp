/*
 * Runs the in-memory and the file-backed prefs store through setting, deleting and saving keys,
 * then drives the file store through damaged files, failed writes and read-only folders. A test
 * typically puts a store in a TempDir, changes values, calls Save() and judges the outcome by
 * lastError(), the file's text and the names left in the folder. A file store reads its file when
 * constructed, so test contents must be written first, and a second store on the same path shows
 * what was really saved. Tests of read-only folders use a child process that reports by exit code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/PrefsStore.h"

#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#include <sys/wait.h>
#endif

namespace platform {
namespace {

// An unreadable file gives the text "<missing>" instead of an exception, so a comparison with the
// expected contents fails and shows why.
std::string ReadFile(const std::string& path) { return ReadFileText(path).value_or("<missing>"); }

// Collects what a store given it writes to the debug log instead of printing it.
class CapturedLog {
 public:
  CapturedLog() {
    log_.SetStderr(false);
    log_.SetCapture(true);
  }
  std::vector<std::string> Take() { return log_.Take(); }
  // The pointer leads into this object, so the CapturedLog must outlive the store that is given
  // it; the tests declare the log first.
  DebugLog* sink() { return &log_; }

 private:
  DebugLog log_;
};

// Saves "old" under SV and returns the store file's text.
std::string SaveOld(FilePrefsStore& store) {
  store.SetString("SV", "old");
  // ASSERT_TRUE needs a function that returns void, so a failed save is recorded here and the
  // caller still gets whatever the file holds.
  EXPECT_TRUE(store.Save()) << store.lastError();
  return ReadFile(store.path());
}

TEST(PrefsStore, KeysCanBeSetReadAndDeleted) {
  TempDir dir;
  MemoryPrefsStore memory;
  FilePrefsStore file(dir / "prefs.json");
  for (PrefsStore* store : std::vector<PrefsStore*>{&memory, &file}) {
    EXPECT_FALSE(store->HasKey("SV"));
    EXPECT_EQ(store->GetString("SV"), std::nullopt);
    store->SetString("SV", "first");
    store->SetString("SV", "second");
    store->SetString("Empty", "");
    EXPECT_TRUE(store->HasKey("SV"));
    EXPECT_EQ(store->GetString("SV"), "second");
    EXPECT_TRUE(store->HasKey("Empty"));  // an empty text is still a value
    EXPECT_EQ(store->GetString("Empty"), "");
    store->DeleteKey("SV");
    // Deleting a key that was never set must do nothing: the save below still succeeds and
    // lastError() stays empty.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("SV"));
    EXPECT_EQ(store->GetString("SV"), std::nullopt);
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->lastError(), "");
  }
}

TEST(PrefsStore, SaveRoundTripsThroughTheFileAndCreatesItsFolders) {
  TempDir dir;
  const std::string path = dir / "data/streetlife/prefs.json";
  // The record is itself JSON text kept as one string value. Its number is the lowest 64-bit
  // integer, which must come back digit for digit.
  const std::string record = R"({"MoneyValue":-9223372036854775808,"HeroName":"Вася"})";
  {
    FilePrefsStore store(path);
    store.SetString("SV", record);
    // The newline, quotes, tab and backslash have to be escaped in JSON, and the Cyrillic letters
    // take several bytes each in UTF-8.
    store.SetString("Text", "Привет,\n\"мир\"\t\\");
    store.SetString("Gone", "x");
    store.DeleteKey("Gone");
    ASSERT_TRUE(store.Save()) << store.lastError();
  }
  // The first store is gone by now, so these values can only come from the file.
  FilePrefsStore reopened(path);
  EXPECT_EQ(reopened.lastError(), "");
  EXPECT_EQ(reopened.GetString("SV"), record);
  EXPECT_EQ(reopened.GetString("Text"), "Привет,\n\"мир\"\t\\");
  EXPECT_FALSE(reopened.HasKey("Gone"));
  EXPECT_EQ(ReadFile(path).find("Gone"), std::string::npos);
  // No temporary file is left beside the store.
  EXPECT_EQ(dir.Names("data/streetlife"), std::vector<std::string>{"prefs.json"});
}

// Folders are made when a save finds them missing, not only by the first save of a store.
TEST(PrefsStore, AFolderRemovedBetweenSavesIsMadeAgain) {
  TempDir dir;
  const std::string path = dir / "data/streetlife/prefs.json";
  FilePrefsStore store(path);
  SaveOld(store);
  // rmdir removes only empty folders, so the order is file, inner folder, outer folder. A
  // temporary file left by the first save would make the inner rmdir fail.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  ASSERT_EQ(::rmdir((dir / "data/streetlife").c_str()), 0);
  ASSERT_EQ(::rmdir((dir / "data").c_str()), 0);
  store.SetString("SV", "again");
  ASSERT_TRUE(store.Save()) << store.lastError();
  EXPECT_EQ(FilePrefsStore(path).GetString("SV"), "again");
  EXPECT_EQ(dir.Names("data/streetlife"), std::vector<std::string>{"prefs.json"});
}

TEST(PrefsStore, AStoreFileIsWrittenBackAsItWasRead) {
  const std::string fixture = std::string(STREETLIFE_TEST_FIXTURES) + "/prefs/store.json";
  const auto original = ReadFileText(fixture);
#ifdef __EMSCRIPTEN__
  if (!original) GTEST_SKIP() << "fixtures are not reachable from this build";
#endif
  ASSERT_TRUE(original) << fixture;
  TempDir dir;
  // The store works on a copy, so Save() never touches the fixture itself.
  dir.Write("prefs.json", *original);
  FilePrefsStore store(dir / "prefs.json");
  EXPECT_EQ(store.lastError(), "");
  EXPECT_EQ(store.GetString("Greeting"), "Привет,\nмир \"в кавычках\"");
  EXPECT_EQ(store.GetString("Empty"), "");
  ASSERT_TRUE(store.Save()) << store.lastError();
  // Members in their order, 64-bit integers inside the record untouched.
  EXPECT_EQ(ReadFile(dir / "prefs.json"), *original);
}

TEST(PrefsStore, CorruptFileIsRenamedAsideAndReported) {
  const struct {
    const char* contents;
    const char* fault;
  } cases[] = {
      {"{\"SV\": \"abc\"", "is not valid JSON (parse error at line 1, column 13"},
      {"{\n  \"SV\": \"abc\",\n  oops\n}", "is not valid JSON (parse error at line 3, column 3"},
      {"", "is not valid JSON"},
      {"{\"SV\": \"abc\"} trailing", "is not valid JSON"},
      {"{\"SV\": \"\xff\"}", "is not valid JSON"},
      {"[\"SV\", \"abc\"]", "holds an array, not a JSON object"},
      {"\"SV\"", "holds a string, not a JSON object"},
      {"{\"SV\": \"abc\", \"Money\": 150}", "has member \"Money\" holding a number, not a string"},
      {"{\"SV\": {\"Money\": \"150\"}}", "has member \"SV\" holding an object, not a string"},
      {"{\"SV\": null}", "has member \"SV\" holding null, not a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    TempDir dir;
    const std::string path = dir / "prefs.json";
    dir.Write("prefs.json", c.contents);
    CapturedLog log;
    FilePrefsStore store(path, log.sink());
    EXPECT_FALSE(store.HasKey("SV"));
    const auto names = dir.Names();
    // A single name means the damaged file was moved, not copied: prefs.json itself is gone until
    // the next save.
    ASSERT_EQ(names.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(names[0].rfind("prefs.json.corrupt-", 0), 0u) << names[0];
    EXPECT_EQ(ReadFile(dir / names[0]), c.contents);  // kept byte for byte
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path + " " + c.fault), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(names[0]), std::string::npos) << lines[0];
    EXPECT_EQ(store.lastError(), lines[0]);
    // The store starts empty and saves normally; the corrupt copy stays.
    store.SetString("SV", "new");
    ASSERT_TRUE(store.Save()) << store.lastError();
    EXPECT_EQ(FilePrefsStore(path).GetString("SV"), "new");
    EXPECT_EQ(dir.Names().size(), 2u);
  }
}

TEST(PrefsStore, ASecondCorruptFileDoesNotReplaceTheFirstAside) {
  TempDir dir;
  CapturedLog log;
  dir.Write("prefs.json", "first {");
  FilePrefsStore first(dir / "prefs.json", log.sink());
  // The first store has already moved its file away, so this creates a new prefs.json. The two are
  // set aside in quick succession and must still get different names.
  dir.Write("prefs.json", "second {");
  FilePrefsStore second(dir / "prefs.json", log.sink());
  const auto names = dir.Names();
  ASSERT_EQ(names.size(), 2u);
  std::vector<std::string> contents{ReadFile(dir / names[0]), ReadFile(dir / names[1])};
  // The order of the names need not be the order in which the files were set aside, so the
  // contents are compared sorted.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first {", "second {"}));
}

TEST(PrefsStore, SaveFailsCleanlyWhenTheFolderCannotBeMade) {
  TempDir dir;
  // A regular file stands where the store needs a folder. Unlike missing permissions, this stops
  // root as well, so no child process is needed.
  dir.Write("file", "not a folder");
  FilePrefsStore store(dir / "file/prefs.json");
  store.SetString("SV", "kept");
  EXPECT_FALSE(store.Save());
  EXPECT_NE(store.lastError().find("cannot save prefs to " + (dir / "file/prefs.json")),
            std::string::npos);
  EXPECT_NE(store.lastError().find(dir / "file"), std::string::npos) << store.lastError();
  EXPECT_EQ(store.GetString("SV"), "kept");  // nothing is lost; a later Save() can succeed
  EXPECT_EQ(ReadFile(dir / "file"), "not a folder");
}

TEST(PrefsStore, TextThatIsNotUtf8IsRefusedAndTheOldFileKept) {
  TempDir dir;
  FilePrefsStore store(dir / "prefs.json");
  const std::string before = SaveOld(store);
  // The byte 0xff occurs nowhere in valid UTF-8. The store takes the value and hands it back
  // unchanged; only Save() refuses it.
  store.SetString("SV", "broken \xff");
  EXPECT_FALSE(store.Save());
  EXPECT_NE(store.lastError().find("the value of \"SV\" is not valid UTF-8"), std::string::npos)
      << store.lastError();
  EXPECT_EQ(ReadFile(dir / "prefs.json"), before);
  EXPECT_EQ(store.GetString("SV"), "broken \xff");
}

#ifndef __EMSCRIPTEN__
// A write that fails midway (here: the file-size limit, which binds root too) must leave the old
// store as it was and no temporary file behind.
TEST(PrefsStore, FailedWriteLeavesTheOldFileIntact) {
  TempDir dir;
  FilePrefsStore store(dir / "prefs.json");
  const std::string before = SaveOld(store);

  store.SetString("SV", std::string(4096, 'x'));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again without special rights.
  small.rlim_cur = 64;
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that Save() can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit is restored: the test's own output may go
  // to a file, which the limit would cut off too.
  const bool saved_ok = store.Save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(saved_ok);
  EXPECT_NE(store.lastError().find("cannot write " + (dir / "prefs.json.tmp-")), std::string::npos)
      << store.lastError();
  EXPECT_EQ(ReadFile(dir / "prefs.json"), before);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
  ASSERT_TRUE(store.Save()) << store.lastError();  // the changes were kept for the next try
  EXPECT_EQ(FilePrefsStore(dir / "prefs.json").GetString("SV"), std::string(4096, 'x'));
}

// The group has to change first, because after setuid the process no longer has the right to
// change it. A process that isn't root counts as unprivileged already. Root can't be regained
// afterwards, so this is called only in child processes.
bool DropPrivileges() { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); }

// Whether a child process can run without root's right to write anywhere (a container may not
// map the unprivileged user).
bool CanRunUnprivileged() {
  const pid_t child = ::fork();
  // _Exit leaves the child without running exit handlers or flushing output buffers copied from
  // the parent, which would otherwise print twice.
  if (child == 0) std::_Exit(DropPrivileges() ? 0 : 1);
  int status = 0;
  // A failed fork gives -1 and counts as "cannot", as does a child ended by a signal.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Runs `body` in a child process for which a folder without write permission is read-only: as
// root it first drops to the unprivileged user 65534.
template <class Body>
void AsUnprivilegedUser(Body body) {
  // The body runs in the child, so changes it makes to captured variables don't reach the parent,
  // and its verdict must be its return value: true exits with 0, false with 1, and 2 means the
  // privileges could not be dropped. Only 0 passes.
  EXPECT_EXIT(
      {
        if (!DropPrivileges()) std::_Exit(2);
        std::_Exit(body() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PrefsStore, SaveIntoAReadOnlyFolderLeavesTheOldFileIntact) {
  if (!CanRunUnprivileged()) GTEST_SKIP() << "cannot drop root's privileges here";
  TempDir dir;
  {
    FilePrefsStore store(dir / "prefs.json");
    SaveOld(store);
  }
  // Mode 0555 lets everyone list and enter the folder but create, rename or delete nothing in it.
  // It also opens the folder to user 65534, since mkdtemp makes it accessible to its owner only.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  AsUnprivilegedUser([&] {
    FilePrefsStore store(dir / "prefs.json");
    store.SetString("SV", "new");
    const bool refused = !store.Save();
    const bool named =
        store.lastError().find("cannot create " + (dir / "prefs.json.tmp-")) != std::string::npos;
    // The child's error output is shown when its exit code is wrong, so the unexpected message is
    // printed there.
    if (!named) std::fprintf(stderr, "%s\n", store.lastError().c_str());
    return refused && named && store.GetString("SV") == "new";
  });
  EXPECT_EQ(FilePrefsStore(dir / "prefs.json").GetString("SV"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
}

TEST(PrefsStore, CorruptFileThatCannotBeSetAsideIsNeverOverwritten) {
  if (!CanRunUnprivileged()) GTEST_SKIP() << "cannot drop root's privileges here";
  TempDir dir;
  dir.Write("prefs.json", "{ broken");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  AsUnprivilegedUser([&] {
    FilePrefsStore store(dir / "prefs.json");
    // The warning must be there right after construction, before any save is tried.
    const bool warned = store.lastError().find("will not be overwritten") != std::string::npos;
    store.SetString("SV", "new");
    const bool refused = !store.Save();
    // A read-only folder alone would also make Save() fail, with a "cannot create" message.
    // Checking the text shows that the refusal is due to the damaged file still being in place.
    const bool stillSays = store.lastError().find("will not be overwritten") != std::string::npos;
    return warned && refused && stillSays;
  });
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(ReadFile(dir / "prefs.json"), "{ broken");
  // Once the folder is writable again, the next run sets it aside as usual.
  CapturedLog log;
  FilePrefsStore store(dir / "prefs.json", log.sink());
  store.SetString("SV", "new");
  EXPECT_TRUE(store.Save()) << store.lastError();
  // The two files are the damaged one under its new name and the freshly saved prefs.json.
  EXPECT_EQ(dir.Names().size(), 2u);
}
#endif

TEST(PrefsStore, DefaultPathFollowsTheDataHome) {
  // The value is copied because a later setenv may invalidate getenv's pointer. An unset variable
  // stays distinct from an empty one.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  // The environment belongs to the whole process, so both variables are put back at the end for
  // the tests that follow.
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(FilePrefsStore::DefaultPath(), "/data/home/streetlife/prefs.json");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME is treated as if it were unset, so the path falls back to
  // .local/share under HOME.
  EXPECT_EQ(FilePrefsStore::DefaultPath(), "/home/player/.local/share/streetlife/prefs.json");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FilePrefsStore::DefaultPath(), "/home/player/.local/share/streetlife/prefs.json");
  auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
}  // namespace platform
