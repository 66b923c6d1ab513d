/*
 * Moves a value that could not be read to a free key, so that its own key can be written afresh.
 */
#include "core/SavedLife.h"

#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Services.h"

namespace game {

std::string KeepAside(const platform::Services& services, const std::string& key,
                      const std::string& text, const std::vector<std::string>& errors) {
  platform::PrefsStore& prefs = services.prefs();
  const std::string base = key + ".corrupt";
  std::string aside = base;
  // If "SV.corrupt" and "SV.corrupt.2" are taken, the text goes to "SV.corrupt.3".
  for (int32_t n = 2; prefs.HasKey(aside) && n < 1000000; ++n)
    aside = base + "." + platform::ToText(n);
  prefs.SetString(aside, text);
  prefs.DeleteKey(key);
  std::string all;
  for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
  services.Log("\"" + key + "\" cannot be read (" + all + "); kept under \"" + aside + "\"");
  // A failed save is only logged; the caller gets the new key either way.
  if (!prefs.Save()) services.Log("\"" + key + "\": " + prefs.lastError());
  return aside;
}

}  // namespace game
