/*
 * Turns the store's fault state into one sentence for the player, with built-in English where the
 * language table has no text.
 */
#include "shells/common/SaveTrouble.h"

#include <exception>

namespace shells {

std::string ShellText(const platform::LocalizationTable& table, const std::string& key,
                      const std::string& fallback) {
  if (!table.Has(table.language(), key)) return fallback;
  try {
    return table.Get(key);
  } catch (const std::exception&) {
    // A text that throws on lookup must not hide the trouble itself, so it counts as missing.
    return fallback;
  }
}

std::string WithDetail(const std::string& pattern, const std::string& detail) {
  size_t at = pattern.find("{0}");
  if (at == std::string::npos) return pattern + " " + detail;
  // 3 is the length of "{0}", and only the first one is replaced.
  return pattern.substr(0, at) + detail + pattern.substr(at + 3);
}

std::string SaveTrouble(const platform::PrefsStore& store,
                        const platform::LocalizationTable& texts) {
  platform::SaveFault fault = store.lastSaveFault();
  if (fault == platform::SaveFault::None) {
    if (store.lastError().empty()) return "";
    // Trouble in opening: an unreadable store moved aside, so the game began without it.
    if (const std::string aside = store.keptAside(); !aside.empty())
      return WithDetail(ShellText(texts, "Screen.StoreSetAside",
                                  "The saved game could not be read; it was kept as {0}, and a "
                                  "new one begins"),
                        aside);
    // An error with neither a fault nor a file set aside is reported as a general failure to save.
    fault = platform::SaveFault::Failed;
  }
  return WithDetail(
      ShellText(texts, "Screen.SaveFailed", "The game could not be saved: {0}"),
      ShellText(texts, platform::SaveFaultKey(fault), "the store could not write it"));
}

}  // namespace shells
