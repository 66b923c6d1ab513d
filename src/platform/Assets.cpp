/*
 * Serves data files by relative path from a folder on disk or from a map in memory. Both Read
 * methods first pass the path through IsSafeRelativePath, and a refused path looks the same to the
 * caller as a missing file. DirAssets goes through ReadFileText and the POSIX directory calls,
 * while MemoryAssets imitates folders by matching path prefixes.
 */
#include "platform/Assets.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/NumberText.h"

namespace platform {

namespace {

// An empty end matches every name.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string WithoutTrailingSlashes(std::string dir) {
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

bool IsSafeRelativePath(const std::string& relPath) {
  // A NUL is refused because c_str() would end the path there, and a different file from the one
  // named would be opened.
  if (relPath.empty() || relPath.front() == '/' || relPath.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(relPath.find('/', start), relPath.size());
    // Compares whole parts between slashes: "a/../b" is refused, "a..b" is accepted.
    if (relPath.compare(start, end - start, "..") == 0) return false;
    if (end == relPath.size()) return true;
    start = end + 1;
  }
}

std::optional<std::string> ReadFileText(const std::string& path, int* errorNumber) {
  auto fail = [errorNumber](int error) -> std::optional<std::string> {
    if (errorNumber) *errorNumber = error;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  std::string contents;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close may overwrite errno.
      const int error = errno;
      ::close(fd);
      return fail(error);
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return contents;
}

DirAssets::DirAssets(std::string root) : root_(WithoutTrailingSlashes(std::move(root))) {
  // A root of "/" loses its only slash above and gets it back here.
  if (root_.empty()) root_ = "/";
}

std::optional<std::string> DirAssets::Read(const std::string& relPath) const {
  if (!IsSafeRelativePath(relPath)) return std::nullopt;
  return ReadFileText(root_ + "/" + relPath);
}

// An unsafe or unopenable folder gives an empty list, with no error reported.
std::vector<std::string> DirAssets::List(const std::string& dir, const std::string& ext) const {
  std::vector<std::string> names;
  const std::string relDir = WithoutTrailingSlashes(dir);
  if (!relDir.empty() && !IsSafeRelativePath(relDir)) return names;
  const std::string path = relDir.empty() ? root_ : root_ + "/" + relDir;
  DIR* handle = ::opendir(path.c_str());
  if (!handle) return names;
  while (const dirent* entry = ::readdir(handle)) {
    const std::string name = entry->d_name;
    struct stat info;
    // stat follows symbolic links, so a link to a regular file is listed, while folders are left
    // out.
    if (EndsWith(name, ext) && ::stat((path + "/" + name).c_str(), &info) == 0 &&
        S_ISREG(info.st_mode))
      names.push_back(name);
  }
  ::closedir(handle);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string DirAssets::Describe() const { return "assets folder " + root_; }

std::optional<std::string> MemoryAssets::Read(const std::string& relPath) const {
  if (!IsSafeRelativePath(relPath)) return std::nullopt;
  auto it = files_.find(relPath);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MemoryAssets::List(const std::string& dir, const std::string& ext) const {
  std::vector<std::string> names;
  const std::string relDir = WithoutTrailingSlashes(dir);
  const std::string prefix = relDir.empty() ? "" : relDir + "/";
  // The map is sorted by path, and all these paths share the prefix: the names come out sorted.
  for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
    const std::string& path = it->first;
    // The first path without the prefix ends the search, because the sorted map keeps matching
    // paths together.
    if (path.compare(0, prefix.size(), prefix) != 0) break;
    const std::string name = path.substr(prefix.size());
    // For dir "a", the path "a/b.csv" gives "b.csv"; "a/c/d.csv" leaves "c/d.csv", which lies in a
    // subfolder and is skipped.
    if (!name.empty() && name.find('/') == std::string::npos && EndsWith(name, ext))
      names.push_back(name);
  }
  return names;
}

std::string MemoryAssets::Describe() const {
  return "embedded assets (" + ToText(static_cast<int64_t>(files_.size())) + " files)";
}

}  // namespace platform
