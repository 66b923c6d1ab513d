/*
 * Looks texts up and fills their placeholders; FillText goes through LookupText, so a missing key
 * comes out as itself there too.
 */
#include "core/Texts.h"

#include "platform/DebugLog.h"
#include "platform/Localization.h"

namespace game {

std::string LookupText(const platform::Services& services, const std::string& who,
                       const std::string& key) {
  try {
    return services.localization().Get(key);
  } catch (const std::exception& e) {
    services.Log(who + ": " + e.what());
    return key;
  }
}

std::string FillText(const platform::Services& services, const std::string& who,
                     const std::string& key,
                     const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = LookupText(services, who, key);
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + name + "}";
    // The search goes on after the inserted value, so a value that contains its own mark, such as
    // "{why}" for why, is not replaced again and the loop ends.
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

std::string MissingTexts(const platform::Services& services, const std::vector<std::string>& keys,
                         const std::string& whose) {
  std::string missing;
  // A key absent from both languages is listed twice, as "K (Russian), K (English)"; the comma is
  // put in only once something is already listed.
  for (const std::string& key : keys)
    for (const char* language : {"Russian", "English"})
      if (!services.localization().Has(language, key))
        missing += (missing.empty() ? "" : ", ") + key + " (" + language + ")";
  return missing.empty() ? "" : "Localization: " + whose + " texts are missing: " + missing;
}

}  // namespace game
