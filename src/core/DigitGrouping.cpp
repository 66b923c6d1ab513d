#include "core/DigitGrouping.h"

#include <charconv>
#include <cstring>

namespace game {

namespace {

// The grouped text of the `size` characters at `plain` into `out` (room for size + 3); its
// length. Texts of 4 to 11 characters get a space before every third character from the right.
size_t Group(const char* plain, size_t size, char* out) {
  if (size < 4 || size >= 12) {
    std::memcpy(out, plain, size);
    return size;
  }
  // Filled from the right: a space after every third character, none before the first.
  const size_t length = size + (size - 1) / 3;
  char* o = out + length;
  int inGroup = 0;
  for (const char* c = plain + size; c != plain;) {
    if (inGroup == 3) {
      *--o = ' ';
      inGroup = 0;
    }
    *--o = *--c;
    ++inGroup;
  }
  return length;
}

}  // namespace

std::string GroupDigits(const std::string& plain) {
  if (plain.size() >= 12) return plain;
  char out[16];
  return std::string(out, Group(plain.data(), plain.size(), out));
}

namespace {
size_t GroupInto(int64_t value, char* out) {
  char plain[24];
  const size_t size =
      static_cast<size_t>(std::to_chars(plain, plain + sizeof plain, value).ptr - plain);
  return Group(plain, size, out);
}
}  // namespace

// Amounts are grouped many times a frame: no text is made on the way.
std::string GroupDigits(int64_t value) {
  char out[24];
  return std::string(out, GroupInto(value, out));
}

void AppendGroupDigits(std::string& out, int64_t value) {
  char grouped[24];
  out.append(grouped, GroupInto(value, grouped));
}

}  // namespace game
