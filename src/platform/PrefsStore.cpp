#include "platform/PrefsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"

#ifndef __EMSCRIPTEN__
#include <pwd.h>
#endif

namespace platform {

bool MemoryPrefsStore::HasKey(const std::string& key) const { return places_.count(key) != 0; }

std::optional<std::string> MemoryPrefsStore::GetString(const std::string& key) const {
  auto it = places_.find(key);
  if (it == places_.end()) return std::nullopt;
  const Json::object_t::Container& members = entries_.get_ref<const Json::object_t&>();
  return members[it->second].second.get<std::string>();
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
  Json::object_t::Container& members = entries_.get_ref<Json::object_t&>();
  auto [it, added] = places_.try_emplace(key, members.size());
  if (added)
    members.emplace_back(key, value);
  else
    members[it->second].second = value;
}

void MemoryPrefsStore::DeleteKey(const std::string& key) {
  auto it = places_.find(key);
  if (it == places_.end()) return;
  const size_t place = it->second;
  places_.erase(it);
  // The ordered object's own erase: its members' keys are const, so the vector's cannot move them.
  Json::object_t& members = entries_.get_ref<Json::object_t&>();
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(place));
  for (auto& [name, at] : places_)
    if (at > place) --at;
}

const char* SaveFaultKey(SaveFault fault) {
  switch (fault) {
    case SaveFault::NoSpace:
      return "Core.SaveFault.NoSpace";
    case SaveFault::NotAllowed:
      return "Core.SaveFault.NotAllowed";
    case SaveFault::KeptAside:
      return "Core.SaveFault.KeptAside";
    case SaveFault::Failed:
      return "Core.SaveFault.Failed";
    case SaveFault::None:
      break;
  }
  return "";
}

int FileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::Fsync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) { return std::rename(from, to); }

FileCalls& FileCalls::System() {
  static FileCalls calls;
  return calls;
}

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// Reads a store file without exceptions: the top level must be an object and every member a
// string. Anything else stops the parse with a description of the first fault.
class StoreReader : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::pair<std::string, std::string>> entries;  // as written, repeats included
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
    entries.emplace_back(std::move(key_), std::move(value));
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

bool WriteAll(FileCalls& calls, int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = calls.Write(fd, text.data() + written, text.size() - written);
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

SaveFault FaultOf(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return SaveFault::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
      return SaveFault::NotAllowed;
    default:
      return SaveFault::Failed;
  }
}

// "<base>.tmp-PID-N": the pid, or 0 when `name` is not such a name.
int64_t TemporaryOwner(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".tmp-";
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = name.substr(prefix.size());
  const auto dash = rest.find('-');
  auto digits = [](const std::string& s) {
    return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
    return 0;
  return std::stoll(rest.substr(0, dash));
}

bool ProcessIsGone(int64_t pid) {
#ifdef __EMSCRIPTEN__
  (void)pid;
  return true;  // one page, one process: a temporary not of this save is a leftover
#else
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return true;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::string path, DebugLog* log)
    : FilePrefsStore(std::move(path), FileCalls::System(), log) {}

FilePrefsStore::FilePrefsStore(std::string path, FileCalls& calls, DebugLog* log)
    : path_(std::move(path)), calls_(calls), log_(log) {
  RemoveStaleTemporaries();
  Open();
}

// A process killed while it saved leaves its temporary behind, as large as the store; one that is
// still running may be about to rename its own, so only those of gone processes are removed.
void FilePrefsStore::RemoveStaleTemporaries() const {
  const std::string dir = ParentOf(path_);
  const auto slash = path_.rfind('/');
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    const int64_t owner = TemporaryOwner(name, base);
    if (owner != 0 && owner != ::getpid() && ProcessIsGone(owner)) stale.push_back(name);
  }
  ::closedir(folder);
  for (const std::string& name : stale) {
    const std::string file = (dir == "/" ? "" : dir) + "/" + name;
    if (::unlink(file.c_str()) == 0 && log_)
      log_->Write("prefs: removed " + file + ", left by an interrupted save");
  }
}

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
  // A repeated key keeps its last value, in the place of the first, as in a browser's JSON.parse.
  for (auto& [key, value] : reader.entries) MemoryPrefsStore::SetString(key, value);
}

bool FilePrefsStore::SetAside(const std::string& reason) {
  const std::string base = path_ + ".corrupt-" + UtcStamp();
  std::string aside = base;
  // Never rename over an earlier corrupt copy.
  for (int32_t n = 2; Exists(aside) && n < 1000; ++n) aside = base + "-" + ToText(n);
  int error = EEXIST;
  if (!Exists(aside)) {
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
      keptAside_ = aside;
      lastError_ = "prefs: " + path_ + " " + reason + "; renamed it to " + aside +
                   " and started with an empty store";
      if (log_) log_->Write(lastError_);
      return true;
    }
    error = errno;
  }
  mayWrite_ = false;
  saveFault_ = SaveFault::KeptAside;
  lastError_ = "prefs: " + path_ + " " + reason + "; cannot rename it aside (" + ErrorText(error) +
               "), so it will not be overwritten";
  if (log_) log_->Write(lastError_);
  return false;
}

bool FilePrefsStore::Save() {
  if (!mayWrite_) {
    saveFault_ = SaveFault::KeptAside;
    return false;  // lastError_ still says why
  }
  auto fail = [this](const std::string& what, SaveFault why) {
    lastError_ = "cannot save prefs to " + path_ + ": " + what;
    saveFault_ = why;
    return false;
  };
  std::string fault;
  const std::string text = StoreText(entries_, fault);
  if (!fault.empty()) return fail(fault, SaveFault::Failed);

  const std::string dir = ParentOf(path_);
  // A name of its own for every save, so two processes saving at once never share a temporary.
  const std::string temporary = path_ + ".tmp-" + ToText(static_cast<int64_t>(::getpid())) + "-" +
                                ToText(static_cast<int64_t>(gTemporaryCount.fetch_add(1)));
  auto create = [&] {
    return calls_.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  };
  int fd = create();
  // The folder is made only when it is missing (the first save, or someone removed it): every
  // other save would pay a failing mkdir for each part of the path.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    if (std::string problem = MakeDirectories(dir); !problem.empty())
      return fail(problem, FaultOf(errno));
    fd = create();
  }
  // Each fault is the errno of the call that failed, taken before anything else can change it.
  if (fd < 0) {
    const int error = errno;
    return fail("cannot create " + temporary + ": " + ErrorText(error), FaultOf(error));
  }
  auto discard = [&](const std::string& what) {
    const int error = errno;
    calls_.Close(fd);
    ::unlink(temporary.c_str());
    return fail(what + ": " + ErrorText(error), FaultOf(error));
  };
  if (!WriteAll(calls_, fd, text)) return discard("cannot write " + temporary);
  if (calls_.Fsync(fd) != 0) return discard("cannot sync " + temporary);
  if (calls_.Close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail("cannot close " + temporary + ": " + ErrorText(error), FaultOf(error));
  }
  if (calls_.Rename(temporary.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail("cannot rename " + temporary + " over it: " + ErrorText(error), FaultOf(error));
  }
  // The rename is durable only once the folder's entry is on disk too.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
  if (dirFd < 0) {
    const int error = errno;
    return fail("saved, but cannot open folder " + dir + " to sync it: " + ErrorText(error),
                FaultOf(error));
  }
  const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;  // EINVAL: cannot sync a folder here
  const int syncError = errno;
  ::close(dirFd);
  if (!synced)
    return fail("saved, but cannot sync folder " + dir + ": " + ErrorText(syncError),
                FaultOf(syncError));
  lastError_.clear();
  saveFault_ = SaveFault::None;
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

}  // namespace platform
