// The moments of a life that happen inside one press or on their own: a new day and its daily
// charges, the month's rent, services and incomes, a birthday, a fine, a game's result, a bonus.
// The rules mark where such a step begins and ends; whatever watches the life (the journal, its
// totals) sees each as a change of its own, without a line per shop.
#pragma once

#include <cstdint>

namespace game {

// Where money comes from and goes to; also what a press of a panel counts as.
enum class Source : int32_t {
  Other,
  Bottles,
  Jobs,
  Businesses,
  Exchange,
  Slot,
  Wheel,
  Bonus,
  Food,
  Health,
  Study,
  Rent,
  Government,
  Purchases,
  Fines,
  Restore,
};
inline constexpr int32_t kSourceCount = 16;
static_assert(static_cast<int32_t>(Source::Restore) + 1 == kSourceCount);

enum class LifeStep : int32_t {
  NewDay,           // the fourth quarter: the magic shop may open, the daily charges run
  DailyMeals,       // the secret drink's and the bar's daily charge
  DailyHealth,      // the gym's and the trainer's daily charge
  DailyBusiness,    // the businesses' daily bottles
  MonthEnd,         // every 30 days
  Rent,             // the rented flat's month
  Government,       // the five government services
  MonthlyBusiness,  // the businesses' monthly incomes
  Birthday,         // every 12 months
  Fine,             // an arrest
  SlotResult,       // the slot machine's reels at rest
  WheelResult,      // the wheel at rest
  Bonus,            // the bonus video's reward
  Restore,          // the restore video's reward
};
inline constexpr int32_t kLifeStepCount = 14;
static_assert(static_cast<int32_t>(LifeStep::Restore) + 1 == kLifeStepCount);

class LifeObserver {
 public:
  virtual ~LifeObserver() = default;
  virtual void StepBegins(LifeStep step) = 0;
  virtual void StepEnds(LifeStep step) = 0;
  // The life is about to be written to the preferences store (before it is saved), or deleted.
  virtual void LifeSaving() = 0;
};

// Marks one step for the life's observer, if it has one: `LifeStepScope s(observer,
// LifeStep::Rent);`
class LifeStepScope {
 public:
  LifeStepScope(LifeObserver* observer, LifeStep step) : observer_(observer), step_(step) {
    if (observer_) observer_->StepBegins(step_);
  }
  ~LifeStepScope() {
    if (observer_) observer_->StepEnds(step_);
  }
  LifeStepScope(const LifeStepScope&) = delete;
  LifeStepScope& operator=(const LifeStepScope&) = delete;

 private:
  LifeObserver* observer_;
  LifeStep step_;
};

}  // namespace game
