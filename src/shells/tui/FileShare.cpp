/*
 * Writes each shared text to its own time-stamped file and reports the path, or the reason it
 * failed, to the caller; only successful writes are remembered.
 */
#include "shells/tui/FileShare.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace tui {

platform::Shared FileShare::Share(const std::string& text, const std::string& name) {
  using platform::Shared;
  // Only a plain word of letters and hyphens goes into a path.
  const bool plain = !name.empty() && name.size() <= 32 &&
                     name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
  const std::string prefix = plain ? name : "shared";
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path path;
  // The stamp is only as fine as a second, so a second share of the same name within it gets the
  // suffix -2, the next -3.
  for (int n = 1; n <= 100; ++n) {
    const std::string suffix = n > 1 ? "-" + std::to_string(n) : "";
    path = std::filesystem::path(folder_) / (prefix + "-" + std::string(stamp) + suffix + ".txt");
    if (!std::filesystem::exists(path, error)) break;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the check below also catches a write that fails only then.
  out.close();
  if (!out) return {Shared::Where::Nowhere, "", "cannot write " + path.string()};
  written_.push_back({path.string(), text});
  return {Shared::Where::File, path.string(), ""};
}

}  // namespace tui
