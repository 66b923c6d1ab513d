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

  template <class V>
  void visit(V& v) {
    v("sDateToDie", sDateToDie);
    v("sAmulet", sAmulet);
    v("sRules", sRules);
  }

  // Every fault found; `out` is left alone unless there are none.
  static std::vector<std::string> Read(const std::string& text, LifeExtras& out);
  // Reads the key; a missing key reads as none, an unreadable one is set aside (its faults go
  // to `faults`).
  static LifeExtras Load(platform::PrefsStore& prefs, std::vector<std::string>& faults);
  void Store(platform::PrefsStore& prefs) const;
};

}  // namespace game
