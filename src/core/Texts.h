// Texts of the localization table for components that build their own: a lookup that shows a
// missing key as itself (reported in the log) instead of ending the game, and the start-up check
// that every key a component uses is there in both languages.
#pragma once

#include <string>
#include <vector>

#include "platform/Services.h"

namespace game {

// The text of `key` in the current language; `who` names the component in the log.
std::string LookupText(const platform::Services& services, const std::string& who,
                       const std::string& key);
// The text of `key` with each {name} replaced by its value.
std::string FillText(const platform::Services& services, const std::string& who,
                     const std::string& key,
                     const std::vector<std::pair<std::string, std::string>>& values);
// "" when every key is in both languages, else one message naming each missing one.
std::string MissingTexts(const platform::Services& services, const std::vector<std::string>& keys,
                         const std::string& whose);

}  // namespace game
