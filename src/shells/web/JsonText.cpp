#include "shells/web/JsonText.h"

namespace web {

using platform::Json;

namespace {

// Whether `s` is UTF-8 as nlohmann's decoder accepts it: no overlong forms, no surrogates,
// nothing past U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  auto tail = [&](const unsigned char* at, unsigned char lo, unsigned char hi, int more) {
    if (end - at < more + 1 || at[1] < lo || at[1] > hi) return false;
    for (int i = 2; i <= more; ++i)
      if (at[i] < 0x80 || at[i] > 0xBF) return false;
    return true;
  };
  while (p < end) {
    const unsigned char c = *p;
    int more = 0;
    bool ok = true;
    if (c < 0x80) {
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1, ok = tail(p, 0x80, 0xBF, 1);
    } else if (c == 0xE0) {
      more = 2, ok = tail(p, 0xA0, 0xBF, 2);
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      more = 2, ok = tail(p, 0x80, 0xBF, 2);
    } else if (c == 0xED) {
      more = 2, ok = tail(p, 0x80, 0x9F, 2);
    } else if (c == 0xF0) {
      more = 3, ok = tail(p, 0x90, 0xBF, 3);
    } else if (c >= 0xF1 && c <= 0xF3) {
      more = 3, ok = tail(p, 0x80, 0xBF, 3);
    } else if (c == 0xF4) {
      more = 3, ok = tail(p, 0x80, 0x8F, 3);
    } else {
      ok = false;
    }
    if (!ok) return false;
    p += more + 1;
  }
  return true;
}

}  // namespace

void AppendJsonNumber(std::string& out, uint64_t value) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out += digits[--n];
}

void AppendJsonString(std::string& out, std::string_view text) {
  if (!IsUtf8(text)) {
    // Rare (a hand-edited save): the library's own replacement, so both agree to the byte.
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendJson(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      AppendJsonString(out, value.get_ref<const std::string&>());
      break;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    case Json::value_t::number_unsigned:
      AppendJsonNumber(out, value.get<uint64_t>());
      break;
    case Json::value_t::number_integer: {
      const int64_t v = value.get<int64_t>();
      if (v < 0) out += '-';
      AppendJsonNumber(out, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
      break;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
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
