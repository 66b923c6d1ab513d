// JSON text written straight into a string, for the page's reports: a report is mostly short
// scalars, and building a tree of them only to print it cost a phone more than the rest of the
// frame. The text is what nlohmann's dump (no indent, UTF-8 kept, broken UTF-8 replaced) would
// print, character for character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Json.h"
#include "platform/JsonText.h"

namespace web {

using platform::AppendJsonNumber;

// `text` as a JSON string, quotes included; broken UTF-8 replaced as the library replaces it.
void AppendJsonString(std::string& out, std::string_view text);
// Any value, as `value.dump(-1, ' ', false, replace)` prints it.
void AppendJson(std::string& out, const platform::Json& value);

}  // namespace web
