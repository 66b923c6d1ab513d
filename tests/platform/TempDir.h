// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X's inside this buffer, so the string must be writable and is read
    // only after the call.
    std::string pattern = "/tmp/streetlife-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  // The destructor deletes the folder, so a copy would delete it while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { Remove(path_); }

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // The names in the folder (or in a folder inside it), sorted.
  std::vector<std::string> Names(const std::string& inside = "") const {
    // A folder that can't be opened gives an empty list, just like an empty one.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir((inside.empty() ? path_ : *this / inside).c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    // readdir promises no order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  void Write(const std::string& name, const std::string& contents) const {
    const std::string path = *this / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    ::close(fd);
  }

  void MakeFolder(const std::string& name) const {
    ASSERT_EQ(::mkdir((*this / name).c_str(), 0755), 0) << name;
  }

 private:
  // Full rights come first because a test may leave its folder read-only, which would keep the
  // entries from being deleted. Whatever opens as a folder is emptied before rmdir; anything else
  // is unlinked.
  static void Remove(const std::string& path) {
    ::chmod(path.c_str(), 0700);
    if (DIR* dir = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Following "." would recurse without end, and ".." would climb out of the folder.
        if (name != "." && name != "..") Remove(path + "/" + name);
      }
      ::closedir(dir);
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }

  std::string path_;
};

}  // namespace platform
