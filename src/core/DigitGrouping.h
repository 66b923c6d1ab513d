// The one rule by which amounts on screen get spaces between digit groups: by the length of
// their plain decimal text, sign included (4 → "1 234", 7 → "1 234 567", "-123" → "- 123").
// Texts of 1 to 3 and of 12 or more characters stay as they are.
#pragma once

#include <cstdint>
#include <string>

namespace game {

std::string GroupDigits(const std::string& plain);
std::string GroupDigits(int64_t value);
// The grouped amount appended to `out`, with no text made on the way.
void AppendGroupDigits(std::string& out, int64_t value);

}  // namespace game
