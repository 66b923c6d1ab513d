#include "core/DigitGrouping.h"

#include <charconv>
#include <cstring>

namespace game {

namespace {

// Insertion points by length, each counted in the text the previous insertion produced.
constexpr int kPositions[12][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
                                   {1, -1, -1},  {2, -1, -1},  {3, -1, -1},  {1, 5, -1},
                                   {2, 6, -1},   {3, 7, -1},   {1, 5, 9},    {2, 6, 10}};

// The grouped text of the `size` characters at `plain` into `out` (room for size + 3); its
// length.
size_t Group(const char* plain, size_t size, char* out) {
  std::memcpy(out, plain, size);
  if (size >= 12) return size;
  size_t length = size;
  for (int p : kPositions[size]) {
    if (p < 0) continue;
    const auto at = static_cast<size_t>(p);
    std::memmove(out + at + 1, out + at, length - at);
    out[at] = ' ';
    ++length;
  }
  return length;
}

}  // namespace

std::string GroupDigits(const std::string& plain) {
  if (plain.size() >= 12) return plain;
  char out[16];
  return std::string(out, Group(plain.data(), plain.size(), out));
}

// Amounts are grouped many times a frame: no text is made on the way.
std::string GroupDigits(int64_t value) {
  char plain[24];
  const size_t size =
      static_cast<size_t>(std::to_chars(plain, plain + sizeof plain, value).ptr - plain);
  char out[24];
  return std::string(out, Group(plain, size, out));
}

}  // namespace game
