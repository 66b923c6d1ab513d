/*
 * Picks, looks up and fills the texts that depend on a number or a key. A number selects a plural
 * key, the lookup turns a key into text, and a pattern takes a value in its placeholder. No state
 * is kept between calls, and a lookup that throws falls back to the key.
 */
#include "core/Localized.h"

#include <exception>

#include "core/DigitGrouping.h"
#include "platform/DebugLog.h"
#include "platform/Localization.h"

namespace game {

std::string Localized(const platform::Services& services, const std::string& key) {
  try {
    return services.localization().Get(key);
  } catch (const std::exception& e) {
    services.Log(std::string("Localized: ") + e.what());
    return key;
  }
}

std::string PluralKey(const std::string& key, int64_t n) {
  // Negating after the cast keeps INT64_MIN defined; a plain -n would overflow there.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const uint64_t last = magnitude % 10, lastTwo = magnitude % 100;
  if (last == 1 && lastTwo != 11) return key + ".One";
  // 22 ends in 2 and takes ".Few", while 112 has 12 as its last two digits and falls through to
  // ".Many".
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return key + ".Few";
  return key + ".Many";
}

std::vector<std::string> PluralKeys(const std::string& key) {
  return {key + ".One", key + ".Few", key + ".Many"};
}

std::string Fill(const std::string& pattern, const std::string& value) {
  const size_t at = pattern.find("{0}");
  // Without a placeholder the value is dropped.
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 3);
}

std::string Signed(int64_t amount) {
  if (amount < 0) {
    const uint64_t magnitude = 0 - static_cast<uint64_t>(amount);
    // The one magnitude a signed 64-bit amount cannot hold: its digits, ungrouped like any text
    // of that length.
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) return "-9223372036854775808";
    return "-" + GroupDigits(static_cast<int64_t>(magnitude));
  }
  return "+" + GroupDigits(amount);
}

}  // namespace game
