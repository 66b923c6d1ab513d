// The preferences store of the page: the browser's localStorage.
//
// The keys live under a prefix, so that other pages of the same origin (a laptop serving several
// things on 127.0.0.1:8000) neither see nor clobber them. Like the file store, changes are held
// in memory and written by Save(); every key is written on its own (setItem replaces a value
// whole or not at all), so a full or forbidden storage leaves the old value in place, keeps the
// new one in memory for the next Save(), and says so in lastError(), which the page shows to the
// player. lastError() is empty again once a Save() has written everything.
//
// Changed keys are written in the order they were changed; a key removed since the last save is
// removed (or written anew) only once every change before its removal went in: a save set aside
// is copied to its new key first, and its original stays until the copy is stored.
//
// Values go in and out as UTF-8. A value that is not valid UTF-8 cannot be stored as it is, so
// Save() refuses it rather than storing something else.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"

namespace web {

class LocalStoragePrefs : public platform::MemoryPrefsStore {
 public:
  explicit LocalStoragePrefs(std::string prefix = "streetlife:");

  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  bool Save() override;

  const std::string& prefix() const { return prefix_; }
  // Keys changed or deleted since the last Save() that wrote them.
  const std::set<std::string>& unsaved() const { return dirty_; }

 private:
  void MarkChanged(const std::string& key);

  std::string prefix_;
  std::set<std::string> dirty_;
  std::vector<std::string> changeOrder_;  // the keys of dirty_, in the order they are written
  std::set<std::string> removed_;         // keys of dirty_ removed since the last save
  bool available_ = false;
};

}  // namespace web
