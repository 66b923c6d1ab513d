// The engine's JSON: nlohmann's, with members kept in the order written.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

using Json = nlohmann::ordered_json;

// A float as the JSON number of its shortest text, so 0.9f is written 0.9 and reads back as 0.9f.
Json JsonFromFloat(float value);

// Parses outside input without throwing; a discarded value means the text is not JSON.
inline Json ParseJson(const std::string& text) { return Json::parse(text, nullptr, false); }

}  // namespace platform
