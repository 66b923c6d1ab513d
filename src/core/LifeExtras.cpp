/*
 * Reads, checks and writes the small JSON record that sits beside a life's save. Load passes the
 * stored text to Read, which collects faults and fills its output only when it finds none; a
 * faulty text is moved to another key and the life gets default extras. Store puts the text into
 * the preferences object but does not call its Save.
 */
#include "core/LifeExtras.h"

#include "platform/Json.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Reflect.h"

namespace game {

std::vector<std::string> LifeExtras::Read(const std::string& text, LifeExtras& out) {
  std::vector<std::string> errors;
  platform::ReadContext ctx;
  ctx.errors = &errors;
  ctx.rejectUnknownMembers = true;
  LifeExtras record;
  std::string notJson;
  bool ok = platform::ReadRecordText(record, text, ctx, kKey, notJson);
  if (!notJson.empty()) return {std::string(kKey) + ": not valid JSON"};
  for (int32_t flag : {record.sDateToDie, record.sAmulet})
    if (flag != 0 && flag != 1) {
      errors.push_back(std::string(kKey) + ": a flag reads " + platform::ToText(flag) +
                       ", not 0 or 1");
      ok = false;
    }
  // Prices the exchange could have drawn, or none at all.
  const bool pricesOk =
      record.sExchangeDay < 0 || (record.sBottlePrice >= 1 && record.sBottlePrice <= 9 &&
                                  record.sDollarPrice >= 30 && record.sDollarPrice <= 59);
  // A negative day skips the price check, so a default record with both prices 0 passes, while day
  // 12 with a bottle price of 0 is refused.
  if (!pricesOk) {
    errors.push_back(std::string(kKey) + ": exchange prices outside 1..9 and 30..59");
    ok = false;
  }
  // Load judges by the list alone, so a failed read must leave at least one entry in it.
  if (!ok && errors.empty()) errors.push_back(std::string(kKey) + ": not a record of a life");
  if (errors.empty()) out = record;
  return errors;
}

LifeExtras LifeExtras::Load(platform::PrefsStore& prefs, std::vector<std::string>& faults) {
  LifeExtras extras;
  const std::optional<std::string> text = prefs.GetString(kKey);
  if (!text) return extras;
  faults = Read(*text, extras);
  if (!faults.empty()) {
    std::string key = kSetAsideKey;
    // Tries the plain key, then ".2", ".3" and so on, so texts set aside earlier are not
    // overwritten.
    for (int32_t n = 2; prefs.HasKey(key) && n < 1000000; ++n)
      key = std::string(kSetAsideKey) + "." + platform::ToText(n);
    prefs.SetString(key, *text);
    prefs.DeleteKey(kKey);
    faults.push_back("kept under \"" + key + "\"");
  }
  return extras;
}

void LifeExtras::Store(platform::PrefsStore& prefs) const {
  prefs.SetString(kKey, platform::WriteText(*this));
}

}  // namespace game
