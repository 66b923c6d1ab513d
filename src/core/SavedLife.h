// The keys of the preferences store that belong to one life: the save record and what is kept
// beside it. They go together; the records across lives are not among them.
#pragma once

#include <string>
#include <vector>

#include "core/LifeExtras.h"
#include "platform/Json.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Reflect.h"
#include "platform/Services.h"

namespace game {

inline constexpr const char* kJournalKey = "Journal";
inline constexpr const char* kSeedKey = "SV.seed";  // the life's seed and draws (SeededLife)

// Deletes `saveKey` and the keys kept beside it (the caller saves the store).
inline void DeleteSavedLife(platform::PrefsStore& prefs, const std::string& saveKey) {
  prefs.DeleteKey(saveKey);
  prefs.DeleteKey(LifeExtras::kKey);
  prefs.DeleteKey(kJournalKey);
  prefs.DeleteKey(kSeedKey);
}

// Reads the value of `key` into `record` (a record with a `version` member): JSON, every member of
// its type, no member it does not know, the version this game writes. Returns the faults, and
// leaves `record` alone unless there are none.
template <class R>
std::vector<std::string> ReadKept(const std::string& key, const std::string& text, int32_t version,
                                  R& record) {
  std::vector<std::string> errors;
  platform::ReadContext ctx;
  ctx.errors = &errors;
  ctx.rejectUnknownMembers = true;
  R read;
  std::string notJson;
  bool ok = platform::ReadRecordText(read, text, ctx, key, notJson);
  if (!notJson.empty()) {
    errors.push_back(key + ": not valid JSON (" + notJson + ")");
    return errors;
  }
  if (ok && read.version != version) {
    errors.push_back(key + ".version: " + platform::ToText(read.version) +
                     " is not a version this game reads (" + platform::ToText(version) + ")");
    ok = false;
  }
  if (ok) record = std::move(read);
  if (!ok && errors.empty()) errors.push_back(key + ": not what this game writes there");
  return errors;
}

// Moves an unreadable `text` of `key` to "<key>.corrupt" (then ".2", ".3", …, never over an
// earlier one) for whoever wants to mend it, deletes `key`, logs why and saves the store. Returns
// the key it went to.
std::string KeepAside(const platform::Services& services, const std::string& key,
                      const std::string& text, const std::vector<std::string>& errors);

}  // namespace game
