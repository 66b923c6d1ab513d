// The persistent key-value store of strings that holds the save and the menu's flags.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Json.h"

namespace platform {

class DebugLog;

// Why a Save() failed, for the game to say in its own words.
enum class SaveFault {
  None,
  NoSpace,     // the disk or the browser's storage is full
  NotAllowed,  // the folder or the storage may not be written
  KeptAside,   // an unreadable store is there, and it is never written over
  Failed,      // anything else: the disk failed to write or sync it
};

// The text key of the game's own words for a fault ("Core.SaveFault.NoSpace"); "" for None.
const char* SaveFaultKey(SaveFault fault);

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::optional<std::string> GetString(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Makes the changes durable. False when that failed, with lastError() saying what and where;
  // the changes are still held and a later Save() tries again.
  virtual bool Save() = 0;
  // What went wrong last, in opening or saving; empty when nothing has.
  virtual std::string lastError() const = 0;
  // Why the last Save() failed; None after one that succeeded. Before any Save(), why every save
  // will fail, when that is already known (a store that cannot be written over).
  virtual SaveFault lastSaveFault() const = 0;
  // Where an unreadable store was moved when it was opened ("" when it was not): the game began
  // without it.
  virtual std::string keptAside() const { return ""; }
};

// Keeps the keys in memory only, in the order they were first set; Save() always succeeds.
class MemoryPrefsStore : public PrefsStore {
 public:
  bool HasKey(const std::string& key) const override;
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  bool Save() override { return true; }
  std::string lastError() const override { return lastError_; }
  SaveFault lastSaveFault() const override { return saveFault_; }

 protected:
  Json entries_ = Json::object();  // string members only
  std::string lastError_;
  SaveFault saveFault_ = SaveFault::None;

 private:
  // Where each key is among the members: an ordered object finds a key by walking its members,
  // and a store of many keys must not take quadratic time to open.
  std::unordered_map<std::string, size_t> places_;
};

// The system calls that write a store file, in one place so that a test can make each of them
// fail as a full disk or a failing one would.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);

  static FileCalls& System();
};

// One JSON object of string members in a file.
//
// Save() replaces the file atomically: a temporary file in the same folder is written and synced,
// then renamed over the store and the folder synced, so a crash or a full disk leaves either the
// old store or the new one, never half of one. Temporary files that a process killed while saving
// left behind ("<name>.tmp-PID-N" of a process no longer running) are removed on opening. A store
// file that cannot be read or is not such an object is renamed aside to "<name>.corrupt-<UTC time>"
// with a warning in the debug log, and the store starts empty; if it cannot be renamed aside,
// Save() refuses to write over it. The warnings go to `log` when one is given (the game's); the
// last one is lastError() in any case.
class FilePrefsStore : public MemoryPrefsStore {
 public:
  explicit FilePrefsStore(std::string path, DebugLog* log = nullptr);
  FilePrefsStore(std::string path, FileCalls& calls, DebugLog* log = nullptr);
  bool Save() override;
  std::string keptAside() const override { return keptAside_; }
  const std::string& path() const { return path_; }

  // $XDG_DATA_HOME/streetlife/prefs.json, else ~/.local/share/streetlife/prefs.json.
  static std::string DefaultPath();

 private:
  void Open();
  void RemoveStaleTemporaries() const;
  bool SetAside(const std::string& reason);

  std::string path_;
  FileCalls& calls_;
  DebugLog* log_;
  bool mayWrite_ = true;  // false while an unreadable store could not be set aside
  std::string keptAside_;
};

}  // namespace platform
