// The engine's JSON: nlohmann's, with members kept in the order written.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

using Json = nlohmann::ordered_json;

// A float as the JSON number of its shortest text, so 0.9f is written 0.9 and reads back as 0.9f.
Json JsonFromFloat(float value);

// How deep lists and objects may nest in anything the game reads. No file of ours comes near it;
// a deeper text is refused while it is read, before any of it is built, since walking a value
// thousands of levels deep (to copy, print or load it) would exhaust the stack.
inline constexpr size_t kJsonMaxDepth = 256;
// The error ParseJson gives for such a text.
inline constexpr const char* kJsonTooDeep = "nested deeper than 256 levels";

// Parses outside input without throwing; a discarded value means the text is not JSON (or nests
// deeper than kJsonMaxDepth). `error`, when given, says what and where, quoting no more than a
// short excerpt of the text. An object with a repeated member keeps its last value, in the
// place of the first; objects are built in time linear in their size.
Json ParseJson(const std::string& text, std::string* error = nullptr);

// A short, escaped quotation of outside input for a message: at most about `limit` bytes of it,
// cut on a character boundary, invalid UTF-8 replaced, and "…" when something was left out.
std::string Excerpt(const std::string& text, size_t limit = 40);
// The same of a JSON value: its compact text, cut the same way.
std::string Excerpt(const Json& value, size_t limit = 40);

// A member's name from outside input, for a path in a message: as it stands when it is a name of
// the shape the game's own records use (up to 40 letters, digits and underscores), else an
// Excerpt of it, so that a megabyte-long or binary key is quoted short and escaped.
std::string MemberName(const std::string& name);

// A parse error of nlohmann's as a message of ours: "at line 1, column 5: syntax error …", without
// the library's tag and with the token it last read (which may be megabytes) as an excerpt.
std::string DescribeParseError(const std::string& what);

}  // namespace platform
