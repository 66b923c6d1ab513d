/*
 * Keeps the best values reached across lives and tells which of them a finished life has beaten. A
 * caller loads the records, passes them through AddLife with the life's totals, then stores them,
 * which also saves the preferences. Stored text that fails its checks is kept under another key,
 * and counting starts again from defaults.
 */
#include "core/LifeRecords.h"

#include "core/SavedLife.h"
#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Reflect.h"

namespace game {

namespace {
constexpr int32_t kVersion = 1;
}

std::vector<Record> AddLife(LifeRecords& records, const LifeTotals& life, bool firstEnd) {
  std::vector<Record> set;
  // Taken before the count goes up, since afterwards livesPlayed is no longer 0. The very first
  // life fills the records without announcing them.
  const bool first = records.livesPlayed == 0 && firstEnd;
  if (firstEnd) records.livesPlayed = SaturatingAdd(records.livesPlayed, 1);
  const int64_t lived = life.QuartersLived();
  // Strictly greater, so a tie is no record, and adding the same unchanged life again sets
  // nothing.
  if (lived > records.longestLife) {
    records.longestLife = lived;
    if (!first) set.push_back(Record::LongestLife);
  }
  if (life.peakWorth > records.richestPeak) {
    records.richestPeak = life.peakWorth;
    if (!first) set.push_back(Record::RichestPeak);
  }
  if (life.officeQuarter >= 0) {
    const int64_t toOffice =
        life.officeQuarter > life.startQuarter ? life.officeQuarter - life.startQuarter : 0;
    // A negative record means no life has owned the office yet. With a start at 100 and the office
    // at 340, the life took 240, which beats a record of 300.
    if (records.fastestOffice < 0 || toOffice < records.fastestOffice) {
      records.fastestOffice = toOffice;
      if (!first) set.push_back(Record::FastestOffice);
    }
  }
  const bool played = life.Of(Source::Slot).times > 0 || life.Of(Source::Wheel).times > 0;
  // The first result is taken even when it is a loss: -500 replaces the default 0 unannounced, and
  // a later life's -200 then beats it.
  if (played && (!records.gambled || life.GamblingNet() > records.mostFromGambling)) {
    if (records.gambled) set.push_back(Record::MostFromGambling);
    records.mostFromGambling = life.GamblingNet();
    records.gambled = true;
  }
  return set;
}

std::vector<std::string> ReadRecords(const std::string& text, LifeRecords& out) {
  LifeRecords record;
  std::vector<std::string> errors = ReadKept(kRecordsKey, text, kVersion, record);
  // The gambling record is left out of this check because it may rightly be negative.
  if (errors.empty() && (record.livesPlayed < 0 || record.longestLife < -1 ||
                         record.fastestOffice < -1 || record.richestPeak < 0))
    errors.push_back(std::string(kRecordsKey) + ": a count below zero");
  if (errors.empty()) out = record;
  return errors;
}

LifeRecords LoadRecords(const platform::Services& services, std::string& setAsideKey) {
  platform::PrefsStore& prefs = services.prefs();
  setAsideKey.clear();
  LifeRecords records;
  if (!prefs.HasKey(kRecordsKey)) return records;
  const std::string text = prefs.GetString(kRecordsKey).value_or("");
  const std::vector<std::string> errors = ReadRecords(text, records);
  if (errors.empty()) return records;
  setAsideKey = KeepAside(services, kRecordsKey, text, errors);
  return LifeRecords{};
}

bool StoreRecords(const platform::Services& services, const LifeRecords& records) {
  platform::PrefsStore& prefs = services.prefs();
  prefs.SetString(kRecordsKey, platform::WriteText(records));
  if (prefs.Save()) return true;
  services.Log("LifeRecords: the records were not saved: " + prefs.lastError());
  return false;
}

}  // namespace game
