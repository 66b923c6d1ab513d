#include "core/SavedLife.h"

#include "platform/DebugLog.h"
#include "platform/NumberText.h"

namespace game {

std::string KeepAside(platform::PrefsStore& prefs, const std::string& key, const std::string& text,
                      const std::vector<std::string>& errors) {
  const std::string base = key + ".corrupt";
  std::string aside = base;
  for (int32_t n = 2; prefs.HasKey(aside) && n < 1000000; ++n)
    aside = base + "." + platform::ToText(n);
  prefs.SetString(aside, text);
  prefs.DeleteKey(key);
  std::string all;
  for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
  platform::Log("\"" + key + "\" cannot be read (" + all + "); kept under \"" + aside + "\"");
  if (!prefs.Save()) platform::Log("\"" + key + "\": " + prefs.lastError());
  return aside;
}

}  // namespace game
