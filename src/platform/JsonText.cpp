#include "platform/JsonText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Json.h"
#include "platform/NumberText.h"

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence at `p` (its first byte at least 0x80), or 0: the
// ranges of RFC 3629, which both the JSON reader and dump() hold a text to.
size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
  const auto left = end - p;
  // Tests the continuation byte at offset i, with its bounds first, so a sequence cut off by the
  // end of the text counts as malformed. The second byte gets a narrower range after some lead
  // bytes.
  const auto tail = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < left && p[i] >= lo && p[i] <= hi;
  };
  const unsigned char lead = p[0];
  // C0 and C1 are left out because they could only start overlong forms of ASCII; the raised lower
  // bounds after E0 and F0 shut out overlong forms in the same way.
  if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
  if (lead == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
    return tail(1) && tail(2) ? 3 : 0;
  // The upper bound of 9F keeps out the surrogates, U+D800 to U+DFFF.
  if (lead == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
  if (lead == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
  // The upper bound of 8F stops at U+10FFFF, the last code point.
  if (lead == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
  return 0;
}

// A byte that stands for itself inside a JSON string, both ways.
bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// The JSON reader reads a real number with the C library, in the locale's decimal point.
bool ReadReal(const char* from, const char* to, double& out) {
  char buffer[64];
  const size_t size = static_cast<size_t>(to - from);
  // Leaves room for the terminator, so at most 63 characters are taken; a longer number is
  // refused, not truncated.
  if (size >= sizeof buffer) return false;
  const lconv* locale = std::localeconv();
  const char point = locale->decimal_point == nullptr ? '.' : *locale->decimal_point;
  // strtod expects the locale's decimal point: where that is a comma, "0.5" must become "0,5" or
  // reading would stop after the 0.
  for (size_t i = 0; i < size; ++i) buffer[i] = from[i] == '.' ? point : from[i];
  buffer[size] = '\0';
  out = std::strtod(buffer, nullptr);
  return true;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Appends the text quoted and escaped. On malformed UTF-8 it returns false with `out` cut back to
// its length on entry, so what the caller had written before stays intact.
bool AppendJsonString(std::string& out, std::string_view text) {
  const size_t start = out.size();
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Plain bytes are copied a run at a time; the code after the run deals with the one byte or
    // sequence that ended it.
    const auto* run = p;
    while (p < end && Plain(*p)) ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    if (p == end) break;
    const unsigned char c = *p;
    if (c >= 0x80) {
      const size_t length = Utf8Length(p, end);
      if (length == 0) {
        out.resize(start);
        return false;
      }
      out.append(reinterpret_cast<const char*>(p), length);
      p += length;
      continue;
    }
    ++p;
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
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out.append(escape, sizeof escape);
      }
    }
  }
  out += '"';
  return true;
}

void AppendJsonNumber(std::string& out, int64_t value) {
  // The longest value, -9223372036854775808, has 20 characters, so the conversion cannot run out
  // of room. No terminator is written; the returned pointer marks the end.
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendJsonNumber(std::string& out, uint64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendJsonNumber(std::string& out, double value) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The JSON library's own shortest text, as its dump() writes it.
  char buffer[64];
  out.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value));
}

FloatNumber FloatAsNumber(float value) {
  FloatNumber n;
  if (!std::isfinite(value)) return n;
  // Most numbers the game keeps are whole (positions, counts, a full bar): their text is their
  // digits, which read as the same whole number, without writing them first. (-0 is written "-0",
  // read as the integer 0.)
  if (std::fabs(value) < 1e7f && value == std::trunc(value) && !std::signbit(value)) {
    n.kind = FloatNumber::Kind::Unsigned;
    n.unsignedValue = static_cast<uint64_t>(value);
    return n;
  }
  // What is left for this branch is negative whole numbers and -0: -3 gives the integer -3.
  if (std::fabs(value) < 1e7f && value == std::trunc(value)) {
    n.kind = FloatNumber::Kind::Integer;
    n.integerValue = static_cast<int64_t>(value);
    return n;
  }
  const std::string text = ToText(value);
  if (text.find_first_of(".E") != std::string::npos) {
    n.kind = FloatNumber::Kind::Real;
    // The text is read back instead of widening the float: 0.9f gives the double 0.9, where a cast
    // would give 0.8999999761581421.
    ReadReal(text.data(), text.data() + text.size(), n.realValue);
    return n;
  }
  // A whole number of at most nine digits: no word overflows.
  if (text[0] == '-') {
    n.kind = FloatNumber::Kind::Integer;
    std::from_chars(text.data(), text.data() + text.size(), n.integerValue);
  } else {
    n.kind = FloatNumber::Kind::Unsigned;
    std::from_chars(text.data(), text.data() + text.size(), n.unsignedValue);
  }
  return n;
}

void AppendJsonNumber(std::string& out, float value) {
  const FloatNumber n = FloatAsNumber(value);
  switch (n.kind) {
    case FloatNumber::Kind::Null:
      out += "null";
      return;
    case FloatNumber::Kind::Unsigned:
      return AppendJsonNumber(out, n.unsignedValue);
    case FloatNumber::Kind::Integer:
      return AppendJsonNumber(out, n.integerValue);
    case FloatNumber::Kind::Real:
      return AppendJsonNumber(out, n.realValue);
  }
}

void JsonCursor::SkipSpace() {
  while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
}

// On a mismatch only the space before the character has been consumed, so a caller can go on to
// try another character.
bool JsonCursor::Take(char c) {
  SkipSpace();
  if (at_ == end_ || *at_ != c) return false;
  ++at_;
  return true;
}

bool JsonCursor::AtEnd() {
  SkipSpace();
  return at_ == end_;
}

bool JsonCursor::Boolean(bool& out) {
  SkipSpace();
  // The length is compared before memcmp so that the comparison never reads past the end.
  const auto left = static_cast<size_t>(end_ - at_);
  if (left >= 4 && std::memcmp(at_, "true", 4) == 0) {
    at_ += 4;
    out = true;
    return true;
  }
  if (left >= 5 && std::memcmp(at_, "false", 5) == 0) {
    at_ += 5;
    out = false;
    return true;
  }
  return false;
}

// Gives a view into the source text, not a copy, so it is good only as long as that text. An
// escape or a non-ASCII byte is refused, since a view cannot hold a decoded form.
bool JsonCursor::Name(std::string_view& out) {
  if (!Take('"')) return false;
  const char* start = at_;
  while (at_ < end_ && *at_ != '"') {
    const auto c = static_cast<unsigned char>(*at_);
    if (!Plain(c)) return false;
    ++at_;
  }
  if (at_ == end_) return false;
  out = std::string_view(start, static_cast<size_t>(at_ - start));
  ++at_;
  return true;
}

// Works on a local pointer and moves the cursor past the string only at its closing quote. After a
// false, `out` may hold the part decoded so far.
bool JsonCursor::String(std::string& out) {
  if (!Take('"')) return false;
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(at_);
  const auto* end = reinterpret_cast<const unsigned char*>(end_);
  for (;;) {
    const auto* run = p;
    while (p < end && Plain(*p)) ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    if (p == end) return false;
    const unsigned char c = *p;
    if (c == '"') {
      at_ = reinterpret_cast<const char*>(p + 1);
      return true;
    }
    if (c >= 0x80) {
      const size_t length = Utf8Length(p, end);
      if (length == 0) return false;
      out.append(reinterpret_cast<const char*>(p), length);
      p += length;
      continue;
    }
    // The byte is now a backslash or a raw control character. The latter is not allowed inside a
    // JSON string, and a backslash needs a byte after it.
    if (c != '\\' || p + 1 == end) return false;
    char decoded = 0;
    switch (p[1]) {
      case '"':
      case '\\':
      case '/':
        decoded = static_cast<char>(p[1]);
        break;
      case 'b':
        decoded = '\b';
        break;
      case 'f':
        decoded = '\f';
        break;
      case 'n':
        decoded = '\n';
        break;
      case 'r':
        decoded = '\r';
        break;
      case 't':
        decoded = '\t';
        break;
      default:  // \u, and what is no escape at all
        return false;
    }
    out += decoded;
    p += 2;
  }
}

bool JsonCursor::ReadNumber(Number& out) {
  SkipSpace();
  const char* start = at_;
  const char* p = at_;
  out.negative = p < end_ && *p == '-';
  if (out.negative) ++p;
  if (p == end_ || !Digit(*p)) return false;
  const char* digits = p;
  // A leading zero stands alone, as JSON requires: "012" reads as 0 and leaves "12" unread.
  if (*p == '0')
    ++p;
  else
    while (p < end_ && Digit(*p)) ++p;
  const char* digitsEnd = p;
  out.whole = true;
  if (p < end_ && *p == '.') {
    ++p;
    if (p == end_ || !Digit(*p)) return false;
    while (p < end_ && Digit(*p)) ++p;
    out.whole = false;
  }
  if (p < end_ && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end_ && (*p == '+' || *p == '-')) ++p;
    if (p == end_ || !Digit(*p)) return false;
    while (p < end_ && Digit(*p)) ++p;
    // An exponent makes the number real even when its value is whole: "1e3" comes out as the real
    // 1000.
    out.whole = false;
  }
  // Moved before the conversion, so a number refused below for its size has already been passed.
  at_ = p;
  if (!out.whole) return ReadReal(start, p, out.real);
  // A whole number past a word is read as a real one; this cursor leaves that to the tree.
  uint64_t magnitude = 0;
  for (const char* d = digits; d < digitsEnd; ++d) {
    const auto digit = static_cast<uint64_t>(*d - '0');
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next digit of
    // 5 gives exactly UINT64_MAX and passes, while a 6 lowers the quotient to 1844674407370955160
    // and is refused.
    if (magnitude > (UINT64_MAX - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  // A negative number may reach 2^63, the magnitude of the lowest int64_t. The sign stays in its
  // own field, so "-0" is negative with magnitude 0.
  if (out.negative && magnitude > (uint64_t{1} << 63)) return false;
  out.magnitude = magnitude;
  return true;
}

}  // namespace platform
