// The running totals of one life, kept with it: what each source brought in and took out, the
// time lived, the peak net worth, the best job, the largest single gain and loss. The summary at
// the end of a life is made from these, never from the journal's last entries; the gambling
// odds read this life's result at each game from the same flows.
//
//   const MoneyFlow& slot = journal->totals.Of(Source::Slot);
//   slot.NetRoubles();  // prizes minus the pulls paid for, this life
//   slot.times;         // pulls paid for
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/LifeSteps.h"

namespace game {

// Money that one source moved. Every member only grows (saturating at its type's limit).
struct MoneyFlow {
  int64_t roublesIn = 0;
  int64_t roublesOut = 0;
  int64_t dollarsIn = 0;
  int64_t dollarsOut = 0;
  int64_t times = 0;  // presses of this source that moved money (pulls, spins, shifts, sales)

  int64_t NetRoubles() const;
  int64_t NetDollars() const;

  template <class V>
  void visit(V& v) {
    v("roublesIn", roublesIn);
    v("roublesOut", roublesOut);
    v("dollarsIn", dollarsIn);
    v("dollarsOut", dollarsOut);
    v("times", times);
  }
};

// A moment of the life, in quarter-days since the hero's birth (age in years, days and quarters
// on the game's calendar of 30-day months and 12-month years); -1 for never.
using LifeQuarter = int64_t;

struct LifeTotals {
  std::array<MoneyFlow, kSourceCount> flows{};
  LifeQuarter startQuarter = 0;  // when the life began (the age chosen for it)
  LifeQuarter lastQuarter = 0;   // the latest moment seen
  int64_t entries = 0;           // journal entries ever written, including those dropped
  int64_t peakWorth = 0;
  LifeQuarter peakQuarter = -1;
  int64_t largestGain = 0;  // in net worth, of one entry
  std::string largestGainWhat;
  LifeQuarter largestGainQuarter = -1;
  int64_t largestLoss = 0;  // a positive amount
  std::string largestLossWhat;
  LifeQuarter largestLossQuarter = -1;
  int32_t bestJobIndex = -1;  // position in the job catalogue
  std::string bestJob;
  LifeQuarter officeQuarter = -1;  // when the office was first owned
  bool ended = false;              // counted among the lives played

  const MoneyFlow& Of(Source source) const { return flows[static_cast<size_t>(source)]; }
  MoneyFlow& Of(Source source) { return flows[static_cast<size_t>(source)]; }
  // The result of both games of chance, in roubles.
  int64_t GamblingNet() const;
  int64_t QuartersLived() const;

  // The name of a source as the saved totals and the scene name it ("jobs", "slot", …); "" when
  // out of range. From a name: false when there is no such source.
  static const char* SourceName(Source source);
  static bool SourceFromName(const std::string& name, Source& out);

  template <class V>
  void visit(V& v) {
    for (int32_t i = 0; i < kSourceCount; ++i)
      v(SourceName(static_cast<Source>(i)), flows[static_cast<size_t>(i)]);
    v("startQuarter", startQuarter);
    v("lastQuarter", lastQuarter);
    v("entries", entries);
    v("peakWorth", peakWorth);
    v("peakQuarter", peakQuarter);
    v("largestGain", largestGain);
    v("largestGainWhat", largestGainWhat);
    v("largestGainQuarter", largestGainQuarter);
    v("largestLoss", largestLoss);
    v("largestLossWhat", largestLossWhat);
    v("largestLossQuarter", largestLossQuarter);
    v("bestJobIndex", bestJobIndex);
    v("bestJob", bestJob);
    v("officeQuarter", officeQuarter);
    v("ended", ended);
  }
};

// Saturating arithmetic for the totals: a fortune near the limit stays a fortune.
int64_t SaturatingAdd(int64_t a, int64_t b);
int64_t SaturatingSub(int64_t a, int64_t b);
int64_t SaturatingMul(int64_t a, int64_t b);

}  // namespace game
