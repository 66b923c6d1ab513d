/*
 * Holds the arithmetic behind a life's running totals and the mapping between sources and their
 * saved names. Sums, differences and products stop at the 64-bit limits instead of overflowing.
 */
#include "core/LifeTotals.h"

#include <limits>

namespace game {

namespace {

// Indexed by the value of Source, so the order must match the enum. LifeTotals::visit uses these
// as member names, so renaming one changes the saved form.
constexpr const char* kSourceNames[kSourceCount] = {
    "other", "bottles", "jobs",  "businesses", "exchange",   "slot",      "wheel", "bonus",
    "food",  "health",  "study", "rent",       "government", "purchases", "fines", "restore",
};

}  // namespace

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both numbers have the same sign, so the sign of `b` tells which
  // limit was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  // Taking away a negative number can only overflow upwards.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
}

int64_t MoneyFlow::NetRoubles() const { return SaturatingSub(roublesIn, roublesOut); }
int64_t MoneyFlow::NetDollars() const { return SaturatingSub(dollarsIn, dollarsOut); }

int64_t LifeTotals::GamblingNet() const {
  return SaturatingAdd(Of(Source::Slot).NetRoubles(), Of(Source::Wheel).NetRoubles());
}

int64_t LifeTotals::QuartersLived() const {
  return lastQuarter > startQuarter ? lastQuarter - startQuarter : 0;
}

const char* LifeTotals::SourceName(Source source) {
  const auto i = static_cast<int32_t>(source);
  return i >= 0 && i < kSourceCount ? kSourceNames[i] : "";
}

bool LifeTotals::SourceFromName(const std::string& name, Source& out) {
  // An unknown name leaves `out` untouched.
  for (int32_t i = 0; i < kSourceCount; ++i)
    if (name == kSourceNames[i]) {
      out = static_cast<Source>(i);
      return true;
    }
  return false;
}

}  // namespace game
