#include "platform/PrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"

#ifndef __EMSCRIPTEN__
#include <pwd.h>
#endif

namespace platform {

bool MemoryPrefsStore::HasKey(const std::string& key) const { return entries_.contains(key); }

std::optional<std::string> MemoryPrefsStore::GetString(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->get<std::string>();
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
  entries_[key] = value;
}

void MemoryPrefsStore::DeleteKey(const std::string& key) { entries_.erase(key); }

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// Reads a store file without exceptions: the top level must be an object and every member a
// string. Anything else stops the parse with a description of the first fault.
class StoreReader : public nlohmann::json_sax<Json> {
 public:
  Json entries = Json::object();
  std::string fault;

  bool null() override { return Unexpected("null"); }
  bool boolean(bool) override { return Unexpected("a boolean"); }
  bool number_integer(number_integer_t) override { return Unexpected("a number"); }
  bool number_unsigned(number_unsigned_t) override { return Unexpected("a number"); }
  bool number_float(number_float_t, const string_t&) override { return Unexpected("a number"); }
  bool binary(binary_t&) override { return Unexpected("binary data"); }
  bool start_array(std::size_t) override { return Unexpected("an array"); }
  bool end_array() override { return false; }
  bool start_object(std::size_t) override {
    if (inObject_) return Unexpected("an object");
    inObject_ = true;
    return true;
  }
  bool key(string_t& key) override {
    key_ = key;
    return true;
  }
  bool string(string_t& value) override {
    if (!inObject_) return Unexpected("a string");
    entries[key_] = value;  // a repeated key keeps its last value, as in a browser's JSON.parse
    return true;
  }
  bool end_object() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // nlohmann's text names the line and column: "parse error at line 3, column 1: ...".
    fault = "is not valid JSON (" + DescribeParseError(e.what()) + ")";
    return false;
  }

 private:
  bool Unexpected(const char* what) {
    fault = inObject_ ? "has member " + Excerpt(key_) + " holding " + what + ", not a string"
                      : std::string("holds ") + what + ", not a JSON object";
    return false;
  }

  bool inObject_ = false;
  std::string key_;
};

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  auto two = [](int value) { return (value < 10 ? "0" : "") + ToText(int32_t{value}); };
  return ToText(int32_t{utc.tm_year + 1900}) + two(utc.tm_mon + 1) + two(utc.tm_mday) + "T" +
         two(utc.tm_hour) + two(utc.tm_min) + two(utc.tm_sec) + "Z";
}

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// mkdir -p. Empty on success, else the reason.
std::string MakeDirectories(const std::string& dir) {
  for (size_t end = 1; end <= dir.size(); ++end) {
    if (end != dir.size() && dir[end] != '/') continue;
    const std::string prefix = dir.substr(0, end);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
      return "cannot create folder " + prefix + ": " + ErrorText(errno);
  }
  struct stat info;
  if (::stat(dir.c_str(), &info) != 0) return "cannot use folder " + dir + ": " + ErrorText(errno);
  if (!S_ISDIR(info.st_mode)) return "cannot use folder " + dir + ": it is not a folder";
  return "";
}

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// The text of the store, or empty with `fault` set when a key or value cannot be written as JSON
// (nlohmann refuses strings that are not UTF-8).
std::string StoreText(const Json& entries, std::string& fault) {
  try {
    return entries.dump(2) + "\n";
  } catch (const nlohmann::json::exception&) {
    for (const auto& [key, value] : entries.items()) {
      try {
        (void)Json(key).dump();
      } catch (const nlohmann::json::exception&) {
        fault = "a key is not valid UTF-8";
        return "";
      }
      try {
        (void)value.dump();
      } catch (const nlohmann::json::exception&) {
        fault = "the value of \"" + key + "\" is not valid UTF-8";
        return "";
      }
    }
    fault = "the store cannot be written as JSON";
    return "";
  }
}

std::atomic<uint64_t> gTemporaryCount{0};

}  // namespace

FilePrefsStore::FilePrefsStore(std::string path) : path_(std::move(path)) { Open(); }

void FilePrefsStore::Open() {
  int error = 0;
  const auto text = ReadFileText(path_, &error);
  if (!text) {
    // Nothing there yet (ENOTDIR: a parent is a file; Save() will say so).
    if (error == ENOENT || error == ENOTDIR) return;
    SetAside("cannot be read (" + ErrorText(error) + ")");
    return;
  }
  StoreReader reader;
  if (!Json::sax_parse(*text, &reader)) {
    SetAside(reader.fault);
    return;
  }
  entries_ = std::move(reader.entries);
}

bool FilePrefsStore::SetAside(const std::string& reason) {
  const std::string base = path_ + ".corrupt-" + UtcStamp();
  std::string aside = base;
  // Never rename over an earlier corrupt copy.
  for (int32_t n = 2; Exists(aside) && n < 1000; ++n) aside = base + "-" + ToText(n);
  int error = EEXIST;
  if (!Exists(aside)) {
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
      lastError_ = "prefs: " + path_ + " " + reason + "; renamed it to " + aside +
                   " and started with an empty store";
      Log(lastError_);
      return true;
    }
    error = errno;
  }
  mayWrite_ = false;
  lastError_ = "prefs: " + path_ + " " + reason + "; cannot rename it aside (" + ErrorText(error) +
               "), so it will not be overwritten";
  Log(lastError_);
  return false;
}

bool FilePrefsStore::Save() {
  if (!mayWrite_) return false;  // lastError_ still says why
  auto fail = [this](const std::string& what) {
    lastError_ = "cannot save prefs to " + path_ + ": " + what;
    return false;
  };
  std::string fault;
  const std::string text = StoreText(entries_, fault);
  if (!fault.empty()) return fail(fault);

  const std::string dir = ParentOf(path_);
  // A name of its own for every save, so two processes saving at once never share a temporary.
  const std::string temporary = path_ + ".tmp-" + ToText(static_cast<int64_t>(::getpid())) + "-" +
                                ToText(static_cast<int64_t>(gTemporaryCount.fetch_add(1)));
  auto create = [&] {
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  };
  int fd = create();
  // The folder is made only when it is missing (the first save, or someone removed it): every
  // other save would pay a failing mkdir for each part of the path.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    if (std::string problem = MakeDirectories(dir); !problem.empty()) return fail(problem);
    fd = create();
  }
  if (fd < 0) return fail("cannot create " + temporary + ": " + ErrorText(errno));
  auto discard = [&](const std::string& what) {
    const std::string reason = what + ": " + ErrorText(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return fail(reason);
  };
  if (!WriteAll(fd, text)) return discard("cannot write " + temporary);
  if (::fsync(fd) != 0) return discard("cannot sync " + temporary);
  if (::close(fd) != 0) {
    const std::string reason = "cannot close " + temporary + ": " + ErrorText(errno);
    ::unlink(temporary.c_str());
    return fail(reason);
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    const std::string reason = "cannot rename " + temporary + " over it: " + ErrorText(errno);
    ::unlink(temporary.c_str());
    return fail(reason);
  }
  // The rename is durable only once the folder's entry is on disk too.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
  if (dirFd < 0)
    return fail("saved, but cannot open folder " + dir + " to sync it: " + ErrorText(errno));
  const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;  // EINVAL: cannot sync a folder here
  const int syncError = errno;
  ::close(dirFd);
  if (!synced) return fail("saved, but cannot sync folder " + dir + ": " + ErrorText(syncError));
  lastError_.clear();
  return true;
}

std::string FilePrefsStore::DefaultPath() {
  const std::string tail = "/streetlife/prefs.json";
  // XDG base directories: a relative XDG_DATA_HOME is to be ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data + tail;
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
    return std::string(home) + "/.local/share" + tail;
#ifndef __EMSCRIPTEN__
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] != '\0')
    return std::string(user->pw_dir) + "/.local/share" + tail;
#endif
  return "streetlife-prefs.json";
}

namespace {
PrefsStore* gPrefs = nullptr;
}  // namespace

void SetPrefs(PrefsStore* store) { gPrefs = store; }

PrefsStore& Prefs() {
  static MemoryPrefsStore memory;
  return gPrefs ? *gPrefs : memory;
}

}  // namespace platform
