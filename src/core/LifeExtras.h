// What a life holds beyond the 44 members of its save record, kept beside it under its own key
// of the preferences store: the magic shop's purchases the record has no member for, and the
// rules the life is played by. A save without this key (from before it existed) loads as it
// always did; an unreadable one is kept aside and the life loads without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class PrefsStore;
}

namespace game {

struct LifeExtras {
  static constexpr const char* kKey = "SV.extra";
  static constexpr const char* kSetAsideKey = "SV.extra.corrupt";

  int32_t sDateToDie = 0;  // the fated age was bought and is shown
  int32_t sAmulet = 0;
  std::string sRules;  // the rule set's name; empty: the classic rules
  // The exchange's prices and the game day they were drawn on (-1: none kept), and the month
  // each government service was last bought in: what the rules that count days and months
  // need to hold across a reload.
  int32_t sExchangeDay = -1;
  int32_t sBottlePrice = 0;
  int32_t sDollarPrice = 0;
  std::vector<int32_t> sGovernmentMonths;

  template <class V>
  void visit(V& v) {
    v("sDateToDie", sDateToDie);
    v("sAmulet", sAmulet);
    v("sRules", sRules);
    v("sExchangeDay", sExchangeDay);
    v("sBottlePrice", sBottlePrice);
    v("sDollarPrice", sDollarPrice);
    v("sGovernmentMonths", sGovernmentMonths);
  }

  // Every fault found; `out` is left alone unless there are none.
  static std::vector<std::string> Read(const std::string& text, LifeExtras& out);
  // Reads the key; a missing key reads as none, an unreadable one is set aside (its faults go
  // to `faults`).
  static LifeExtras Load(platform::PrefsStore& prefs, std::vector<std::string>& faults);
  void Store(platform::PrefsStore& prefs) const;
};

}  // namespace game
