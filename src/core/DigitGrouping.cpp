#include "core/DigitGrouping.h"

#include "platform/NumberText.h"

namespace game {

std::string GroupDigits(const std::string& plain) {
  // Insertion points by length, each counted in the text the previous insertion produced.
  static const int kPositions[12][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
                                        {1, -1, -1},  {2, -1, -1},  {3, -1, -1},  {1, 5, -1},
                                        {2, 6, -1},   {3, 7, -1},   {1, 5, 9},    {2, 6, 10}};
  if (plain.size() >= 12) return plain;
  std::string out = plain;
  for (int p : kPositions[plain.size()])
    if (p >= 0) out.insert(static_cast<size_t>(p), " ");
  return out;
}

std::string GroupDigits(int64_t value) { return GroupDigits(platform::ToText(value)); }

}  // namespace game
