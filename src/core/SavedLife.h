// The keys of the preferences store that belong to one life: the save record and what is kept
// beside it. They go together; the records across lives are not among them.
#pragma once

#include <string>

#include "core/LifeExtras.h"
#include "platform/PrefsStore.h"

namespace game {

inline constexpr const char* kJournalKey = "Journal";

// Deletes `saveKey` and the keys kept beside it (the caller saves the store).
inline void DeleteSavedLife(platform::PrefsStore& prefs, const std::string& saveKey) {
  prefs.DeleteKey(saveKey);
  prefs.DeleteKey(LifeExtras::kKey);
  prefs.DeleteKey(kJournalKey);
}

}  // namespace game
