// The game's data files (scenes, localization tables, settings), read by path relative to the
// assets root. Natively they are a folder; the web build embeds them in a MemoryAssets.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Assets {
 public:
  virtual ~Assets() = default;
  // The contents of the file at relPath ("Localization/Main.csv"); nullopt when there is no such
  // file or the path leaves the root (absolute, or with a ".." part).
  virtual std::optional<std::string> Read(const std::string& relPath) const = 0;
  // The names (not paths) of the files directly in dir whose names end in ext (".csv"; "" for
  // all), sorted by byte value.
  virtual std::vector<std::string> List(const std::string& dir, const std::string& ext) const = 0;
  // Where the files come from, for error messages.
  virtual std::string Describe() const = 0;
};

class DirAssets : public Assets {
 public:
  explicit DirAssets(std::string root);
  std::optional<std::string> Read(const std::string& relPath) const override;
  std::vector<std::string> List(const std::string& dir, const std::string& ext) const override;
  std::string Describe() const override;

 private:
  std::string root_;
};

class MemoryAssets : public Assets {
 public:
  MemoryAssets() = default;
  explicit MemoryAssets(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  void Add(const std::string& relPath, std::string contents) {
    files_[relPath] = std::move(contents);
  }
  std::optional<std::string> Read(const std::string& relPath) const override;
  std::vector<std::string> List(const std::string& dir, const std::string& ext) const override;
  std::string Describe() const override;

 private:
  std::map<std::string, std::string> files_;
};

// Whether relPath stays inside a root: relative, not empty, no ".." part and no NUL.
bool IsSafeRelativePath(const std::string& relPath);

// Reads a whole file. On failure returns nullopt and, when asked, the errno of the failure.
std::optional<std::string> ReadFileText(const std::string& path, int* errorNumber = nullptr);

}  // namespace platform
