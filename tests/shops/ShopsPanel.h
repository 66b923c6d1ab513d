// Reading a shop panel of the real scene the way the player sees it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shops/ShopsGame.h"

namespace shops {

// Opens a panel through its button on the main screen.
inline void OpenPanel(ShopsGame& g, const std::string& opener) {
  EXPECT_EQ(g.Press(opener), "ok") << opener;
}

// What row i of a panel shows: "bought" (button off, price hidden, mark shown), "for sale"
// (button on, price shown, mark hidden), or "mixed".
inline std::string RowState(ShopsGame& g, const std::string& prefix, int i) {
  const std::string n = std::to_string(i);
  const bool enabled = g.Flag("#" + prefix + "Buy" + n + ".enabled");
  const bool price = g.Flag("#" + prefix + "Price" + n + ".shown");
  const bool mark = g.Flag("#" + prefix + "Mark" + n + ".shown");
  if (!enabled && !price && mark) return "bought";
  if (enabled && price && !mark) return "for sale";
  return "mixed";
}

// The amounts written in a text, digit groups joined: "1 500 000 руб. + 5 000 $" gives 1500000
// and 5000. An amount written without its group spaces reads as several, so it shows up.
inline std::vector<int64_t> Amounts(const std::string& text) {
  const auto digit = [&](size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
  };
  std::vector<int64_t> found;
  size_t i = 0;
  while (i < text.size()) {
    if (!digit(i)) {
      ++i;
      continue;
    }
    std::string digits;
    for (int lead = 0; lead < 3 && digit(i); ++lead) digits += text[i++];
    while (text.compare(i, 1, " ") == 0 && digit(i + 1) && digit(i + 2) && digit(i + 3)) {
      digits += text.substr(i + 1, 3);
      i += 4;
    }
    found.push_back(std::stoll(digits));
  }
  return found;
}

}  // namespace shops
