// Texts of the panels that watch the life (journal, summary, records), looked up by key in the
// current language, with the plural forms the number asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace game {

// The text of `key`; a missing key is logged and shows as itself, so a broken table can be seen
// on screen instead of ending the game.
std::string Localized(const platform::Services& services, const std::string& key);

// `key` + ".One", ".Few" or ".Many" by the Russian rule (1 день, 2 дня, 5 дней, 11 дней, 21 день);
// an English table gives ".Few" the same text as ".Many".
std::string PluralKey(const std::string& key, int64_t n);
inline std::string Plural(const platform::Services& services, const std::string& key, int64_t n) {
  return Localized(services, PluralKey(key, n));
}
// The three keys `Plural` may look up, for the start-up check of a table.
std::vector<std::string> PluralKeys(const std::string& key);

// `pattern` with "{0}" replaced by `value`.
std::string Fill(const std::string& pattern, const std::string& value);

// "+1 234" / "-1 234": the sign, then the amount's digits grouped as everywhere else.
std::string Signed(int64_t amount);

}  // namespace game
