// The debug log: free text lines for whoever reads diagnostics. Nothing in the game depends on
// what is written here.
//
// A line can go to any of three sinks at once: standard error (the default), an append-only
// file (the terminal shell, whose screen stderr would draw over) and memory, where the console
// collects the lines that its `log` command returns.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace platform {

class DebugLog {
 public:
  DebugLog() = default;
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
  ~DebugLog();

  void Write(std::string line);

  void SetStderr(bool on) { stderr_ = on; }
  // Appends to the file from now on, replacing any file opened before. False, with the reason in
  // `error`, when it cannot be opened; the other sinks go on as they were.
  bool OpenFile(const std::string& path, std::string* error = nullptr);
  void CloseFile();
  // While capturing, lines are kept in memory until Take() returns them. A console left
  // capturing without ever asking keeps only the newest kMaxCaptured lines.
  void SetCapture(bool on) { capture_ = on; }
  std::vector<std::string> Take();

  static constexpr size_t kMaxCaptured = 100000;

 private:
  bool stderr_ = true;
  bool capture_ = false;
  std::FILE* file_ = nullptr;
  std::deque<std::string> captured_;
  size_t dropped_ = 0;
};

}  // namespace platform
