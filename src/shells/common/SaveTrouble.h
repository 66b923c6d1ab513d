// What both shells tell the player when the store did not take the life: in the game's own words
// and the screen's language. The technical reason (a path, an errno, the browser's exception) is
// the store's lastError(), which the game writes to its debug log.
#pragma once

#include <string>

#include "platform/Localization.h"
#include "platform/PrefsStore.h"

namespace shells {

// "The game could not be saved: there is no room left to save it"; "The saved game could not be
// read; it was kept as …, and a new one begins"; empty while the store is well.
std::string SaveTrouble(const platform::PrefsStore& store,
                        const platform::LocalizationTable& texts);

// A text of the shells' own: `fallback` when the table has none for its language.
std::string ShellText(const platform::LocalizationTable& table, const std::string& key,
                      const std::string& fallback);

// `pattern` with "{0}" replaced by `detail` (appended after a space when it has no "{0}").
std::string WithDetail(const std::string& pattern, const std::string& detail);

}  // namespace shells
