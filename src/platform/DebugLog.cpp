/*
 * Sends a line to each sink that is switched on and hands the captured ones back in a batch, with
 * a count of dropped lines shared between Write() and Take().
 */
#include "platform/DebugLog.h"

#include <cerrno>
#include <cstring>

#include "platform/NumberText.h"

namespace platform {

DebugLog::~DebugLog() { CloseFile(); }

void DebugLog::Write(std::string line) {
  // Flushed line by line, so the last lines before a crash are not lost in a buffer.
  if (stderr_) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  if (file_) {
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
  if (capture_) {
    // Checked before the push, so the queue never exceeds the limit: at 100000 lines the oldest
    // goes and is counted.
    if (captured_.size() >= kMaxCaptured) {
      captured_.pop_front();
      ++dropped_;
    }
    captured_.push_back(std::move(line));
  }
}

bool DebugLog::OpenFile(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    if (error) *error = "cannot open log file " + path + ": " + std::strerror(errno);
    return false;
  }
  // The old file is closed once the new one is open, so a failed call leaves the current file in
  // use.
  CloseFile();
  file_ = file;
  return true;
}

void DebugLog::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

std::vector<std::string> DebugLog::Take() {
  std::vector<std::string> lines;
  lines.reserve(captured_.size() + 1);
  if (dropped_ > 0) {
    lines.push_back("(" + ToText(static_cast<int64_t>(dropped_)) + " earlier lines dropped)");
  }
  for (auto& line : captured_) lines.push_back(std::move(line));
  captured_.clear();
  dropped_ = 0;
  return lines;
}

}  // namespace platform
