// The persistent key-value store of strings that holds the save and the menu's flags.
#pragma once

#include <optional>
#include <string>

#include "platform/Json.h"

namespace platform {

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

 protected:
  Json entries_ = Json::object();  // string members only
  std::string lastError_;
};

// One JSON object of string members in a file.
//
// Save() replaces the file atomically: a temporary file in the same folder is written and synced,
// then renamed over the store and the folder synced, so a crash or a full disk leaves either the
// old store or the new one, never half of one. A store file that cannot be read or is not such an
// object is renamed aside to "<name>.corrupt-<UTC time>" with a warning in the debug log, and the
// store starts empty; if it cannot be renamed aside, Save() refuses to write over it.
class FilePrefsStore : public MemoryPrefsStore {
 public:
  explicit FilePrefsStore(std::string path);
  bool Save() override;
  const std::string& path() const { return path_; }

  // $XDG_DATA_HOME/streetlife/prefs.json, else ~/.local/share/streetlife/prefs.json.
  static std::string DefaultPath();

 private:
  void Open();
  bool SetAside(const std::string& reason);

  std::string path_;
  bool mayWrite_ = true;  // false while an unreadable store could not be set aside
};

// The store the game reads and writes; until a shell sets one, a process-wide MemoryPrefsStore.
// The caller keeps ownership; nullptr restores the default.
void SetPrefs(PrefsStore* store);
PrefsStore& Prefs();

}  // namespace platform
