/*
 * Turns a locale code into a language name by matching its leading letters, in lower case, against
 * a small table.
 */
#include "platform/Engine.h"

#include <cctype>
#include <stdexcept>

namespace platform {

std::string LanguageNameFromCode(const std::string& code) {
  std::string lang;
  for (char c : code) {
    // Stops at the first non-letter: "de-DE" gives "de" and "C.UTF-8" gives "c".
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (lang.empty()) return "Unknown";
  static const std::pair<const char*, const char*> kNames[] = {
      {"ru", "Russian"}, {"en", "English"},   {"uk", "Ukrainian"},  {"de", "German"},
      {"fr", "French"},  {"es", "Spanish"},   {"be", "Belarusian"}, {"kk", "Kazakh"},
      {"c", "English"},  {"posix", "English"}};
  for (auto& [k, name] : kNames)
    if (lang == k) return name;
  // The whole code, not the shortened key: "pt_BR" stays "pt_BR".
  return code;
}

}  // namespace platform
