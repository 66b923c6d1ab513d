// The records across lives, under a key of their own: kept when a life ends and when its save is
// deleted. A life adds itself once it ends; a record it sets is announced on the end screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/LifeTotals.h"

namespace platform {
class PrefsStore;
class Services;
}  // namespace platform

namespace game {

inline constexpr const char* kRecordsKey = "Records";

struct LifeRecords {
  int32_t version = 1;
  int64_t livesPlayed = 0;
  int64_t longestLife = -1;    // quarter-days lived; -1: no life yet
  int64_t richestPeak = 0;     // net worth, in roubles
  int64_t fastestOffice = -1;  // quarter-days from the start to owning the office; -1: never
  int64_t mostFromGambling = 0;
  bool gambled = false;  // whether any life played the games at all

  template <class V>
  void visit(V& v) {
    v("version", version);
    v("livesPlayed", livesPlayed);
    v("longestLife", longestLife);
    v("richestPeak", richestPeak);
    v("fastestOffice", fastestOffice);
    v("mostFromGambling", mostFromGambling);
    v("gambled", gambled);
  }
};

enum class Record { LongestLife, RichestPeak, FastestOffice, MostFromGambling };

// Adds a life that has ended: counted once (`firstEnd`), its values kept where they beat the
// records. Returns the records it set.
std::vector<Record> AddLife(LifeRecords& records, const LifeTotals& life, bool firstEnd);

// Reads a saved value into `out`; returns every fault and leaves `out` alone unless there are none.
std::vector<std::string> ReadRecords(const std::string& text, LifeRecords& out);

// The records of the store. One that cannot be read is kept aside like an unreadable save (its
// new key in `setAsideKey`) and a fresh set is returned.
LifeRecords LoadRecords(const platform::Services& services, std::string& setAsideKey);
// Writes them and saves the store; false when the store refused.
bool StoreRecords(const platform::Services& services, const LifeRecords& records);

}  // namespace game
