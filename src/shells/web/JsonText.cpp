/*
 * Walks a JSON value recursively, appending each piece to the caller's one string; text, object
 * keys included, goes through AppendJsonString, and kinds without a case of their own go to the
 * library's dump.
 */
#include "shells/web/JsonText.h"

namespace web {

using platform::Json;

void AppendJsonString(std::string& out, std::string_view text) {
  // The fallback appends the whole quoted string, so a false return must leave `out` as it was.
  if (platform::AppendJsonString(out, text)) return;
  // Rare (a hand-edited save): the library's own replacement, so both agree to the byte.
  out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendJson(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      AppendJsonString(out, value.get_ref<const std::string&>());
      break;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    // Kept apart from number_integer: read as int64_t, 18446744073709551615 would print as -1.
    case Json::value_t::number_unsigned:
      AppendJsonNumber(out, value.get<uint64_t>());
      break;
    case Json::value_t::number_integer:
      AppendJsonNumber(out, value.get<int64_t>());
      break;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      // The comma goes before each item but the first, so an empty array gives "[]".
      for (const Json& item : value) {
        if (!first) out += ',';
        first = false;
        AppendJson(out, item);
      }
      out += ']';
      break;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      // Iterators, because a range-for over Json yields values without their keys.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, it.key());
        out += ':';
        AppendJson(out, it.value());
      }
      out += '}';
      break;
    }
    default:  // null, floating point numbers, discarded: as the library prints them
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace web
