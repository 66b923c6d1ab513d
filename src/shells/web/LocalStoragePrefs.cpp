#include "shells/web/LocalStoragePrefs.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Every call into localStorage sits in a try block: a full store throws QuotaExceededError, a
// browser that forbids storage throws SecurityError on the very first touch, and an exception
// thrown in JS would otherwise unwind straight through the game's C++ frames. What went wrong is
// kept in Module.streetlifeStorageError for the C++ side to read.
//
// Text crosses as UTF-8 bytes with an explicit length (TextEncoder/TextDecoder), never as a
// NUL-terminated string: a value may hold U+0000.

// clang-format off
EM_JS(int, streetlife_storage_open, (const char* prefix, int prefixLength), {
  Module.streetlifeStorageRows = [];
  try {
    var storage = globalThis.localStorage;
    if (!storage) throw new Error("this browser has no localStorage");
    var p = new TextDecoder().decode(HEAPU8.subarray(prefix, prefix + prefixLength));
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (key === null || key.lastIndexOf(p, 0) !== 0) continue;
      var value = storage.getItem(key);
      if (value !== null) Module.streetlifeStorageRows.push([key.substring(p.length), value]);
    }
    return 1;
  } catch (e) {
    Module.streetlifeStorageError = (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
    return 0;
  }
});

EM_JS(int, streetlife_storage_rows, (), { return (Module.streetlifeStorageRows || []).length; });

// Copies part 0 (the key) or 1 (the value) of a row into buf when it fits; returns its length.
EM_JS(int, streetlife_storage_row, (int row, int part, char* buf, int capacity), {
  var bytes = new TextEncoder().encode(Module.streetlifeStorageRows[row][part]);
  if (bytes.length <= capacity) HEAPU8.set(bytes, buf);
  return bytes.length;
});

EM_JS(void, streetlife_storage_done, (), { Module.streetlifeStorageRows = []; });

EM_JS(int, streetlife_storage_write, (const char* key, int keyLength, const char* value, int valueLength, int remove), {
  try {
    var storage = globalThis.localStorage;
    if (!storage) throw new Error("this browser has no localStorage");
    var strict = new TextDecoder("utf-8", {fatal: true});
    var k = strict.decode(HEAPU8.slice(key, key + keyLength));
    if (remove) {
      storage.removeItem(k);
    } else {
      var v;
      try {
        v = strict.decode(HEAPU8.slice(value, value + valueLength));
      } catch (e) {
        throw new Error("the value of \"" + k + "\" is not UTF-8 text");
      }
      storage.setItem(k, v);
    }
    return 1;
  } catch (e) {
    Module.streetlifeStorageError = (e && e.name && e.name !== "Error" ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
    return 0;
  }
});

EM_JS(int, streetlife_storage_error, (char* buf, int capacity), {
  var bytes = new TextEncoder().encode(Module.streetlifeStorageError || "");
  if (bytes.length <= capacity) HEAPU8.set(bytes, buf);
  return bytes.length;
});
// clang-format on

namespace web {

namespace {

int Length(const std::string& s) { return static_cast<int>(s.size()); }

// Reads text the JS side sizes first: asks for the length, then copies into a buffer that long.
template <class Copy>
std::string Fetch(Copy copy) {
  int n = copy(nullptr, 0);
  if (n <= 0) return "";
  std::vector<char> buf(static_cast<size_t>(n));
  copy(buf.data(), n);
  return std::string(buf.data(), buf.size());
}

std::string StorageError() {
  return Fetch([](char* buf, int cap) { return streetlife_storage_error(buf, cap); });
}

}  // namespace

LocalStoragePrefs::LocalStoragePrefs(std::string prefix) : prefix_(std::move(prefix)) {
  available_ = streetlife_storage_open(prefix_.data(), Length(prefix_)) != 0;
  if (!available_) {
    lastError_ = "the browser's storage cannot be used (" + StorageError() +
                 "); nothing will be kept after this page closes";
    saveFault_ = platform::SaveFault::NotAllowed;
    streetlife_storage_done();
    return;
  }
  int rows = streetlife_storage_rows();
  for (int i = 0; i < rows; ++i) {
    std::string key =
        Fetch([i](char* buf, int cap) { return streetlife_storage_row(i, 0, buf, cap); });
    std::string value =
        Fetch([i](char* buf, int cap) { return streetlife_storage_row(i, 1, buf, cap); });
    MemoryPrefsStore::SetString(key, value);
  }
  streetlife_storage_done();
}

void LocalStoragePrefs::MarkChanged(const std::string& key) {
  if (dirty_.insert(key).second) changeOrder_.push_back(key);
}

void LocalStoragePrefs::SetString(const std::string& key, const std::string& value) {
  MemoryPrefsStore::SetString(key, value);
  MarkChanged(key);
}

// A removal comes after every change made before it, so it moves to the end of the order.
void LocalStoragePrefs::DeleteKey(const std::string& key) {
  MemoryPrefsStore::DeleteKey(key);
  if (!dirty_.insert(key).second)
    changeOrder_.erase(std::find(changeOrder_.begin(), changeOrder_.end(), key));
  changeOrder_.push_back(key);
  removed_.insert(key);
}

bool LocalStoragePrefs::Save() {
  // Storage that could not be read at the start may hold a life this store never saw: writing
  // into it now would overwrite that life with this one.
  if (!available_) {
    saveFault_ = platform::SaveFault::NotAllowed;
    return false;
  }
  std::string failures;
  bool full = false;
  std::vector<std::string> left;
  for (const std::string& key : changeOrder_) {
    // A key removed since the last save (and maybe set again) is written only once every change
    // before it went in: its old value may be what an earlier key holds a copy of.
    if (removed_.count(key) && !failures.empty()) {
      left.push_back(key);
      continue;
    }
    const std::string stored = prefix_ + key;
    const std::optional<std::string> value = GetString(key);
    if (streetlife_storage_write(stored.data(), Length(stored), value ? value->data() : "",
                                 value ? Length(*value) : 0, value ? 0 : 1) != 0) {
      dirty_.erase(key);
      removed_.erase(key);
      continue;
    }
    const std::string error = StorageError();
    full = full || error.find("QuotaExceededError") != std::string::npos;
    failures += (failures.empty() ? "" : "; ") + error;
    left.push_back(key);
  }
  changeOrder_ = std::move(left);
  if (failures.empty()) {
    lastError_.clear();
    saveFault_ = platform::SaveFault::None;
    return true;
  }
  lastError_ = "the browser's storage refused to save (" + failures + ")";
  saveFault_ = full ? platform::SaveFault::NoSpace : platform::SaveFault::Failed;
  return false;
}

}  // namespace web
