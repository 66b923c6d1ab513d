#include "sim/Bot.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "shops/BusinessController.h"
#include "shops/GovernmentController.h"
#include "shops/HealthController.h"
#include "shops/JobController.h"
#include "shops/MagicShopController.h"
#include "shops/MealDrinksController.h"
#include "shops/StudyController.h"
#include "shops/ThePropertyController.h"
#include "shops/TransportController.h"

namespace sim {

using game::ThingsController;

const std::vector<std::string>& StrategyNames() {
  static const std::vector<std::string> names = {"bottles", "worker", "climber",
                                                 "gambler", "trader", "greedy"};
  return names;
}

bool IsStrategy(const std::string& name) {
  const auto& n = StrategyNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

namespace {

// The dearest prices the exchange draws (1..9 roubles a bottle, 30..59 a dollar).
constexpr double kBestDollar = 59;
constexpr double kBestBottle = 9;

template <class T>
T* FindComponent(Player& p) {
  return p.game().runtime().scene() ? p.game().runtime().scene()->Find<T>() : nullptr;
}

// SplitMix64: a seed per life from the run's seed, the strategy and the index.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string Index(const char* prefix, size_t i) { return prefix + std::to_string(i); }

}  // namespace

double NetWorth(const game::GameController& g) {
  return static_cast<double>(g.MoneyValue) + static_cast<double>(g.DollarsValue) * kBestDollar +
         static_cast<double>(g.BottlesValue) * kBestBottle;
}

uint64_t LifeSeed(uint64_t seed, const std::string& strategy, uint64_t index) {
  uint64_t h = Mix(seed);
  for (char c : strategy) h = Mix(h ^ static_cast<unsigned char>(c));
  return Mix(h ^ Mix(index));
}

// ---- What the consumables do
// ---------------------------------------------------------------------

Knowledge Learn(const PlayerOptions& options) {
  PlayerOptions o = options;
  o.seed = 12345;
  Player p(o);
  p.StartNewLife();
  Knowledge k;
  auto* meal = FindComponent<game::MealDrinksController>(p);
  auto* health = FindComponent<game::HealthController>(p);
  // The subscriptions (a price in dollars and a daily charge) are no meal to pick when a bar runs
  // low: only the climbing bots buy them, as a comfort.
  struct Shop {
    const char* panel;
    const char* button;
    const char* entry;
    size_t count;
    std::vector<size_t> skip;
  };
  std::vector<Shop> shops;
  if (meal)
    shops.push_back(
        {"panelMealandDrinks", "buyMeal", "meal", meal->shopMealDrinks.size(), {10, 11}});
  if (health)
    shops.push_back({"panelHealth", "buyHealth", "health", health->shopHealth.size(), {6, 7}});
  p.things().Sneakers = true;
  constexpr int kTries = 12;
  for (const Shop& s : shops) {
    for (size_t i = 0; i < s.count; ++i) {
      if (std::find(s.skip.begin(), s.skip.end(), i) != s.skip.end()) continue;
      Consumable c;
      c.panel = s.panel;
      c.button = Index(s.button, i);
      c.entry = std::string(s.entry) + ":" +
                (meal && s.entry == std::string("meal") ? meal->shopMealDrinks[i].name
                                                        : health->shopHealth[i].name);
      c.needsSneakers =
          health && s.entry == std::string("health") && health->shopHealth[i].isSneakers;
      int64_t spent = 0;
      for (int t = 0; t < kTries; ++t) {
        for (const char* bar : {"imgHealthBar", "imgSatietybar", "imgMoodbar"})
          p.game().runtime().FindObject(bar)->SetFillAmount(0.5f);
        p.hero().MoneyValue = 1'000'000'000;
        p.OpenPanel(s.panel);
        const float before[3] = {p.health(), p.satiety(), p.mood()};
        const int64_t money = p.hero().MoneyValue;
        p.Press(c.button);
        const float after[3] = {p.health(), p.satiety(), p.mood()};
        for (int b = 0; b < 3; ++b) c.gain[b] += (after[b] - before[b]) / kTries;
        spent += money - p.hero().MoneyValue;
      }
      c.cost = spent / kTries;
      k.consumables.push_back(c);
    }
  }
  return k;
}

// ---- The bot
// ---------------------------------------------------------------------------------------

namespace {

struct Possession {
  const char* milestone;
  bool ThingsController::*flag;
};
// Every possession a life can reach, named as the report names its milestones.
constexpr Possession kPossessions[] = {
    {"box", &ThingsController::Box},
    {"tent", &ThingsController::Tent},
    {"rented flat", &ThingsController::FlatRent},
    {"flat", &ThingsController::Flat},
    {"cottage", &ThingsController::Cottage},
    {"office", &ThingsController::Office},
    {"sneakers", &ThingsController::Sneakers},
    {"bike", &ThingsController::Bike},
    {"car", &ThingsController::LadaCar},
    {"luxury car", &ThingsController::MayBachCar},
    {"helicopter", &ThingsController::Helicopter},
    {"yacht", &ThingsController::Yacht},
    {"numbers", &ThingsController::Nums},
    {"school", &ThingsController::School},
    {"college", &ThingsController::PTY},
    {"driving licence", &ThingsController::DriverLicense},
    {"university", &ThingsController::MGY},
    {"oxford", &ThingsController::Ocsford},
    {"business 1", &ThingsController::OldBomj},
    {"business 2", &ThingsController::BottleCollect},
    {"business 3", &ThingsController::PassFlat},
    {"business 4", &ThingsController::CreateBand},
    {"business 5", &ThingsController::PassOffice},
    {"business 6", &ThingsController::CreateStartUP},
    {"fated age", &ThingsController::DateToDie},
    {"amulet", &ThingsController::Amulet},
    {"eternal life", &ThingsController::InfiniteLife},
    {"gym", &ThingsController::Gym},
    {"trainer", &ThingsController::PersonTrainer},
    {"secret drink", &ThingsController::SecrekDrink},
    {"bar", &ThingsController::BuyBar},
};

// One rung of the ladder: something bought once that the climbing bots want.
struct Rung {
  std::string panel, button, entry;
  bool ThingsController::*flag = nullptr;  // null: a course for respect, bought again and again
  int64_t cost = 0, dollars = 0;
  int32_t respectNeed = 0, respectGain = 0;
  int64_t monthlyIncome = 0;  // a business's roubles a month (bottles a day counted at 5 ₽)
  bool magic = false;
};

class Bot {
 public:
  Bot(Player& p, const Knowledge& k, std::string strategy, Life& life)
      : p_(p), k_(k), s_(std::move(strategy)), life_(life) {
    BuildLadder();
    if (auto* jobs = FindComponent<game::JobController>(p_))
      for (size_t i = 0; i < jobs->shopJob.size(); ++i) {
        const game::JobItem& j = jobs->shopJob[i];
        jobs_.push_back({Index("work", i), "job:" + j.name, "job: " + j.name,
                         (j.minMoney + j.maxMoney) / 2.0, j.respect});
      }
    jobMean_.assign(jobs_.size(), 0.0);
    jobShifts_.assign(jobMean_.size(), 0);
    jobReached_.assign(jobMean_.size(), false);
  }

  void Act() {
    Observe();
    if (Care()) return;
    if (s_ == "bottles") {
      if (p_.hero().BottlesValue >= 200) return SellBottles();
      Work(0);
      return;
    }
    if (s_ == "worker") {
      if (p_.hero().BottlesValue >= 100) return SellBottles();
      return WorkOpenJobs();
    }
    if (s_ == "trader" && Trade()) return;
    if (s_ == "gambler" && Gamble()) return;
    // Bottles are sold once they are worth the trip to the exchange: a hundred, or a thousandth
    // of the money held.
    if (p_.hero().BottlesValue >= std::max<int64_t>(100, p_.hero().MoneyValue / 1000))
      return SellBottles();
    if (s_ == "greedy" ? GreedyStep() : Climb()) return;
    WorkBest();
  }

  // After each act: milestones, birthdays, flows.
  void Observe() {
    const ThingsController& things = p_.things();
    for (size_t i = 0; i < std::size(kPossessions); ++i) {
      const Possession& x = kPossessions[i];
      if (reached_[i] || !(things.*x.flag)) continue;
      reached_[i] = true;
      if (life_.milestones.count(x.milestone)) continue;
      life_.milestones[x.milestone] = p_.quarterDays();
      life_.moneyAtMilestone[x.milestone] = p_.hero().MoneyValue;
    }
    while (static_cast<int32_t>(life_.worthByAge.size()) <= p_.age() - 18)
      life_.worthByAge.push_back(NetWorth(p_.hero()));
    static const std::string kCalendar = "calendar (month)";
    Book(kCalendar, p_.TakeFrameChanges());
  }

 private:
  // ---- taps
  // ----------------------------------------------------------------------------------------
  struct Seen {
    int64_t qd, money, dollars, bottles, respect;
    float bars[3];
    int flags;
  };
  Seen Look() const {
    const ThingsController& things = p_.things();
    const game::GameController& hero = p_.hero();
    int flags = 0;
    for (const Possession& x : kPossessions) flags += things.*x.flag ? 1 : 0;
    return {p_.quarterDays(),
            hero.MoneyValue,
            hero.DollarsValue,
            hero.BottlesValue,
            hero.RespectValue,
            {p_.health(), p_.satiety(), p_.mood()},
            flags};
  }
  static bool Differs(const Seen& a, const Seen& b) {
    return a.qd != b.qd || a.money != b.money || a.dollars != b.dollars || a.bottles != b.bottles ||
           a.respect != b.respect || a.flags != b.flags || a.bars[0] != b.bars[0] ||
           a.bars[1] != b.bars[1] || a.bars[2] != b.bars[2];
  }

  void Book(const std::string& source, const Amounts& a) {
    if (a.money == 0 && a.dollars == 0 && a.bottles == 0) return;
    auto add = [](Flow& f, int64_t m, int64_t d, int64_t b) {
      f.money += m;
      f.dollars += d;
      f.bottles += b;
    };
    // A bot books the same source many times in a row (shift after shift): its two rows are
    // looked up once.
    if (!income_ || source != bookedSource_) {
      income_ = &life_.income[source];
      spending_ = &life_.spending[source];
      bookedSource_ = source;
    }
    add(*income_, std::max<int64_t>(a.money, 0), std::max<int64_t>(a.dollars, 0),
        std::max<int64_t>(a.bottles, 0));
    add(*spending_, std::max<int64_t>(-a.money, 0), std::max<int64_t>(-a.dollars, 0),
        std::max<int64_t>(-a.bottles, 0));
  }
  std::string bookedSource_;
  Flow *income_ = nullptr, *spending_ = nullptr;

  // Presses a button of a panel; true when the game did something with it.
  bool Tap(const std::string& panel, const std::string& button, const std::string& entry,
           const std::string& source) {
    if (!panel.empty() && !p_.OpenPanel(panel)) return false;
    p_.TakePressChanges();
    const Seen before = Look();
    const bool pressed = p_.Press(button);
    const Seen after = Look();
    Book(source, p_.TakePressChanges());
    const bool did = pressed && Differs(before, after);
    if (did && !entry.empty() && entry != lastBought_) {
      life_.bought.insert(entry);
      lastBought_ = entry;
    }
    return did;
  }

  // ---- keeping alive
  // -----------------------------------------------------------------------------
  float Threshold() const { return s_ == "bottles" ? 0.5f : 0.4f; }

  bool Care() {
    const float bars[3] = {p_.health(), p_.satiety(), p_.mood()};
    int low = 0;
    for (int b = 1; b < 3; ++b)
      if (bars[b] < bars[low]) low = b;
    const int64_t money = p_.hero().MoneyValue;
    if (s_ != "bottles" && s_ != "worker" && TryOnce(bars, money)) return true;
    if (bars[low] >= Threshold()) return false;
    const Consumable* best = nullptr;
    double bestScore = -1;
    for (const Consumable& c : k_.consumables) {
      if (c.gain[low] <= 0.005f || c.cost > money) continue;
      if (c.needsSneakers && !p_.things().Sneakers) continue;
      bool harms = false;
      for (int b = 0; b < 3; ++b)
        if (b != low && bars[b] + c.gain[b] < 0.05f) harms = true;
      if (harms) continue;
      double score;
      if (s_ == "bottles")
        score = 1.0 / (1.0 + static_cast<double>(c.cost)) + c.gain[low] * 1e-3;  // the cheapest
      else if (c.cost * 50 <= money)
        score = 1000 + c.gain[low];  // comfortably affordable: the one that does the most
      else
        score = c.gain[low] / (static_cast<double>(c.cost) + 20.0);
      if (score > bestScore) bestScore = score, best = &c;
    }
    if (best && (best->cost > 0 || p_.hero().BottlesValue == 0 || bars[low] < 0.15f ||
                 best->gain[low] > 0.03f)) {
      if (Tap(best->panel, best->button, best->entry,
              best->panel == "panelHealth" ? "health" : "food"))
        return true;
    }
    if (p_.hero().BottlesValue > 0) {
      SellBottles();
      return true;
    }
    return false;  // nothing helps now: earn something
  }

  // A bot that is well off takes each meal and medicine once when the bar it does most for is
  // down a little: what a purchase gives is learnt by making it.
  bool TryOnce(const float (&bars)[3], int64_t money) {
    triedConsumable_.resize(k_.consumables.size());
    for (size_t i = 0; i < k_.consumables.size(); ++i) {
      const Consumable& c = k_.consumables[i];
      if (c.cost <= 0 || c.cost * 50 > money || triedConsumable_[i]) continue;
      // Tried once is tried for good: the set is only looked up until then.
      if (tried_.count(c.entry)) {
        triedConsumable_[i] = true;
        continue;
      }
      if (c.needsSneakers && !p_.things().Sneakers) continue;
      const int most =
          static_cast<int>(std::max_element(c.gain.begin(), c.gain.end()) - c.gain.begin());
      if (c.gain[most] <= 0.005f || bars[most] >= 0.8f) continue;
      bool harms = false;
      for (int b = 0; b < 3; ++b)
        if (bars[b] + c.gain[b] < 0.05f) harms = true;
      if (harms) continue;
      tried_.insert(c.entry);
      return Tap(c.panel, c.button, c.entry, c.panel == "panelHealth" ? "health" : "food");
    }
    return false;
  }

  void SellBottles() {
    p_.OpenPanel("panelTrade", true);
    Tap("panelTrade", "btnBottleSellAll", "", "bottles sold");
  }

  // ---- work
  // ----------------------------------------------------------------------------------------
  bool Work(size_t job) {
    if (job >= jobs_.size()) return false;
    const Job& j = jobs_[job];
    const int64_t money = p_.hero().MoneyValue;
    const bool did = Tap("panelJob", j.button, j.entry, j.source);
    if (did) {
      // What a shift brought lately (fines included): a moving average, since what an arrest
      // costs grows with the money held.
      ++jobShifts_[job];
      const double weight = std::max(1.0 / static_cast<double>(jobShifts_[job]), 0.02);
      jobMean_[job] += (static_cast<double>(p_.hero().MoneyValue - money) - jobMean_[job]) * weight;
      // Once a job has worked, its milestone is set for good.
      if (!jobReached_[job] && !life_.milestones.count(j.source)) {
        life_.milestones[j.source] = p_.quarterDays();
        life_.moneyAtMilestone[j.source] = money;
      }
      jobReached_[job] = true;
    }
    return did;
  }

  // The open jobs, each tried a few times, then the one that paid best.
  void WorkOpenJobs() {
    size_t best = 0;
    for (size_t j = 0; j < std::min<size_t>(4, jobMean_.size()); ++j) {
      if (jobShifts_[j] < 5) {
        best = j;
        break;
      }
      if (jobMean_[j] > jobMean_[best]) best = j;
    }
    if (!Work(best)) Work(0);
  }

  // The best job open to this hero: tried from the top after every purchase.
  void WorkBest() {
    if (probeJobs_) {
      probeJobs_ = false;
      for (size_t j = jobMean_.size(); j-- > 0;)
        if (Work(j)) {
          if (j != topJob_) retryTop_ = 200;
          topJob_ = j;
          return;
        }
    }
    // A job below the top one that has no record yet is tried for a while first: the top of the
    // list need not pay best (a job that opens with the same purchases may pay more, or lose
    // less to fines). One that refuses is not open yet, and is tried again after a purchase.
    for (size_t j = topJob_; j-- > 0;)
      if (jobShifts_[j] < kTrial && untried_.count(j) == 0) {
        if (Work(j)) return;
        untried_.insert(j);
      }
    // The best-paying job of those tried, the newest one until it has a record: a job whose
    // fines outrun its pay is left for the one below.
    size_t job = topJob_;
    if (jobShifts_[topJob_] >= kTrial)
      for (size_t j = 0; j < topJob_; ++j)
        if (jobShifts_[j] >= kTrial && jobMean_[j] > jobMean_[job]) job = j;
    // Now and then the top job again: its record is from when the money was different.
    // Each try that does not pay waits twice as long for the next.
    if (job != topJob_ && ++sinceTop_ >= retryTop_) {
      job = topJob_;
      sinceTop_ = 0;
      retryTop_ = std::min<int64_t>(retryTop_ * 2, 1'000'000);
    }
    if (!Work(job)) {
      probeJobs_ = true;
      Work(0);
    }
  }
  static constexpr int64_t kTrial = 20;
  int64_t sinceTop_ = 0, retryTop_ = 200;

  // ---- the ladder
  // --------------------------------------------------------------------------------
  void BuildLadder() {
    bool ThingsController::*study[] = {&ThingsController::Nums, &ThingsController::School,
                                       &ThingsController::PTY,  &ThingsController::DriverLicense,
                                       &ThingsController::MGY,  &ThingsController::Ocsford};
    bool ThingsController::*transport[] = {
        &ThingsController::Sneakers,   &ThingsController::Bike,       &ThingsController::LadaCar,
        &ThingsController::MayBachCar, &ThingsController::Helicopter, &ThingsController::Yacht};
    bool ThingsController::*home[] = {&ThingsController::Box,     &ThingsController::Tent,
                                      &ThingsController::Flat,    &ThingsController::FlatRent,
                                      &ThingsController::Cottage, &ThingsController::Office};
    bool ThingsController::*business[] = {
        &ThingsController::OldBomj,    &ThingsController::BottleCollect,
        &ThingsController::PassFlat,   &ThingsController::CreateBand,
        &ThingsController::PassOffice, &ThingsController::CreateStartUP};
    bool ThingsController::*magic[] = {&ThingsController::DateToDie, &ThingsController::Amulet,
                                       &ThingsController::InfiniteLife};
    if (auto* s = FindComponent<game::StudyController>(p_))
      for (size_t i = 0; i < s->shopStudy.size(); ++i) {
        const auto& e = s->shopStudy[i];
        Rung r{"panelCourse", Index("studyBuy", i), "study:" + e.name};
        r.flag = i < 6 ? study[i] : nullptr;
        r.cost = e.cost;
        r.dollars = e.ifPriceDollar ? e.costDollar : 0;
        r.respectGain = e.respect;
        (r.flag ? ladder_ : courses_).push_back(r);
      }
    if (auto* s = FindComponent<game::TransportController>(p_))
      for (size_t i = 0; i < s->shopTransport.size() && i < 6; ++i) {
        const auto& e = s->shopTransport[i];
        Rung r{"panelTransport", Index("transportBuy", i), "transport:" + e.name};
        r.flag = transport[i];
        r.cost = e.cost;
        r.dollars = e.ifPriceDollar ? e.costDollar : 0;
        ladder_.push_back(r);
      }
    if (auto* s = FindComponent<game::ThePropertyController>(p_))
      for (size_t i = 0; i < s->shopProperty.size() && i < 6; ++i) {
        const auto& e = s->shopProperty[i];
        Rung r{"panelTheProperty", Index("propertyBuy", i), "property:" + e.name};
        r.flag = home[i];
        r.cost = e.ifEveryMonth ? e.cost * 3 : e.cost;  // three months of rent in hand
        r.dollars = e.ifPriceDollar ? e.costDollar : 0;
        r.respectNeed = e.respectNeed;
        ladder_.push_back(r);
      }
    if (auto* s = FindComponent<game::BusinessController>(p_))
      for (size_t i = 0; i < s->shopBusiness.size() && i < 6; ++i) {
        const auto& e = s->shopBusiness[i];
        Rung r{"panelBusiness", Index("businessBuy", i), "business:" + e.name};
        r.flag = business[i];
        r.cost = e.cost;
        r.monthlyIncome = int64_t{e.money} + int64_t{e.bottle} * 30 * 5;
        ladder_.push_back(r);
      }
    if (auto* s = FindComponent<game::MagicShopController>(p_))
      for (size_t i = 0; i < s->shopMagic.size() && i < 3; ++i) {
        const auto& e = s->shopMagic[i];
        Rung r{"panelMagicShop", Index("magicBuy", i), "magic:" + e.name};
        r.flag = magic[i];
        r.cost = e.cost;
        r.magic = true;
        ladder_.push_back(r);
      }
    // Comforts the climbing bots take once they are well off.
    if (auto* s = FindComponent<game::HealthController>(p_))
      for (size_t i : {size_t{6}, size_t{7}})
        if (i < s->shopHealth.size()) {
          Rung r{"panelHealth", Index("buyHealth", i), "health:" + s->shopHealth[i].name};
          r.flag = i == 6 ? &ThingsController::Gym : &ThingsController::PersonTrainer;
          r.cost = 5'000'000;  // a daily charge for life: only for the well off
          r.dollars = s->shopHealth[i].costDollar;
          ladder_.push_back(r);
        }
    if (auto* s = FindComponent<game::MealDrinksController>(p_))
      for (size_t i : {size_t{10}, size_t{11}})
        if (i < s->shopMealDrinks.size()) {
          Rung r{"panelMealandDrinks", Index("buyMeal", i), "meal:" + s->shopMealDrinks[i].name};
          r.flag = i == 10 ? &ThingsController::SecrekDrink : &ThingsController::BuyBar;
          r.cost = 5'000'000;
          r.dollars = s->shopMealDrinks[i].costDollar;
          ladder_.push_back(r);
        }
  }

  bool Blocked(const Rung& r) const {
    auto it = blocked_.find(r.button);
    return it != blocked_.end() && it->second > p_.quarterDays();
  }

  bool Owned(const Rung& r) const {
    if (!r.flag) return false;
    if (p_.things().*r.flag) return true;
    // A rented flat is no step for a hero who owns a home of that rank or better.
    if (r.flag == &ThingsController::FlatRent)
      return p_.things().Flat || p_.things().Cottage || p_.things().Office;
    return false;
  }

  int64_t Reserve() const { return std::max<int64_t>(300, p_.hero().MoneyValue / 50); }

  // Roubles into dollars at the price on the board, a tenth of the money at a time.
  bool GetDollars(int64_t dollars) {
    if (p_.hero().DollarsValue >= dollars) return true;
    if (!p_.OpenPanel("panelTrade", true)) return false;
    for (int i = 0; i < 40 && p_.hero().DollarsValue < dollars; ++i)
      if (!Tap("panelTrade", "btnMoneySell10", "", "exchange")) return false;
    return p_.hero().DollarsValue >= dollars;
  }

  bool Affordable(const Rung& r) const {
    const double price =
        static_cast<double>(r.cost) +
        static_cast<double>(std::max<int64_t>(r.dollars - p_.hero().DollarsValue, 0)) * 62.0;
    return static_cast<double>(p_.hero().MoneyValue) >= price + static_cast<double>(Reserve());
  }

  bool Buy(const Rung& r) {
    if (r.dollars > 0 && !GetDollars(r.dollars)) return false;
    const bool did = Tap(r.panel, r.button, r.entry, r.panel.substr(5));
    if (did && (!r.flag || p_.things().*r.flag)) {
      blocked_.clear();
      untried_.clear();
      probeJobs_ = true;
      return true;
    }
    blocked_[r.button] = p_.quarterDays() + kRetryAfter;
    return false;
  }

  // The cheapest rung within reach, else a course for respect when the money allows.
  bool Climb() {
    const Rung* next = nullptr;
    for (const Rung& r : ladder_) {
      if (Owned(r) || Blocked(r) || !Affordable(r)) continue;
      if (r.magic && !p_.shown("MagicShop")) continue;
      if (r.respectNeed > p_.hero().RespectValue) continue;
      // The secret drink takes dollars every day: no upkeep for a trader that sells all its
      // dollars, until it trades no more.
      if (s_ == "trader" && !rich_ && r.flag == &ThingsController::SecrekDrink) continue;
      if (!next || r.cost + r.dollars * 60 < next->cost + next->dollars * 60) next = &r;
    }
    if (next && Buy(*next)) return true;
    return Respect();
  }

  bool Respect() {
    // Each course once, when the money allows it easily: what it gives is learnt by taking it.
    courseTried_.resize(courses_.size());
    for (size_t i = 0; i < courses_.size(); ++i) {
      const Rung& r = courses_[i];
      if (courseTried_[i] || r.cost * 20 > p_.hero().MoneyValue) continue;
      courseTried_[i] = true;
      if (tried_.insert(r.entry).second) return Tap(r.panel, r.button, r.entry, "study");
    }
    if (p_.hero().RespectValue >= 2600) return false;
    const Rung* best = nullptr;
    for (const Rung& r : courses_)
      if (r.cost * 20 <= p_.hero().MoneyValue && (!best || r.respectGain > best->respectGain))
        best = &r;
    return best && Tap(best->panel, best->button, best->entry, "study");
  }

  // A purchase only when the net worth 30 days ahead is higher with it than without: a business
  // by its income, any other rung by the pay of the next job above the one worked now.
  bool GreedyStep() {
    const double shifts = 30 * 4;
    const double now = topJob_ < jobMean_.size() ? jobMean_[topJob_] : 0;
    double nextPay = now;
    if (topJob_ + 1 < jobs_.size()) nextPay = jobs_[topJob_ + 1].pay;
    for (const Rung& r : ladder_) {
      if (Owned(r) || Blocked(r) || !Affordable(r)) continue;
      if (r.magic && !p_.shown("MagicShop")) continue;
      if (r.respectNeed > p_.hero().RespectValue) continue;
      const double price = static_cast<double>(r.cost + r.dollars * 60);
      const double gain =
          r.monthlyIncome > 0 ? static_cast<double>(r.monthlyIncome) : (nextPay - now) * shifts;
      if (gain > price && Buy(r)) return true;
    }
    if (p_.hero().RespectValue < 2600)
      for (const Rung& r : courses_)
        if (r.cost * 20 <= p_.hero().MoneyValue && r.respectGain > 0 &&
            topJob_ + 1 < jobs_.size() && jobs_[topJob_ + 1].respect > p_.hero().RespectValue)
          return Tap(r.panel, r.button, r.entry, "study");
    return false;
  }

  // ---- gambling --------------------------------------------------------------------------------
  bool Gamble() {
    const game::GameController& g = p_.hero();
    if (g.RespectValue <= 300 || g.MoneyValue < 100'000) return false;
    const int64_t qd = p_.quarterDays();
    if (qd < nextGamble_) return false;
    nextGamble_ = qd + 40;
    if (!p_.OpenPanel("panelGambleGames")) return false;
    if (Tap("panelGambleGames", "slotMachineBody", "gamble:slot machine", "slot machine")) {
      p_.Frames(240);
      Book("slot machine", p_.TakeFrameChanges());
    }
    if (Tap("panelGambleGames", "btnWheelSpin", "gamble:wheel", "wheel")) {
      p_.Frames(600);
      Book("wheel", p_.TakeFrameChanges());
    }
    return true;
  }

  // ---- the trader's loops
  // ------------------------------------------------------------------------
  bool Bonus() {
    if (!p_.pressable("btnBonus")) return false;
    p_.ClosePanel();
    if (!p_.Press("btnBonus") || !p_.pressable("BonusButton")) {
      if (p_.shown("BonusPanel")) p_.Press("bonusClose");
      return false;
    }
    p_.TakePressChanges();
    p_.Press("BonusButton");
    for (int i = 0; i < 600 && p_.shown("BonusPanel"); ++i) p_.Frames(1);
    if (p_.shown("BonusPanel")) p_.Press("bonusClose");
    Amounts a = p_.TakeFrameChanges();
    Book("bonus", a);
    if (a.money > 0) life_.bought.insert("bonus");
    return a.money > 0;
  }

  // Reopens the exchange until the price passes `good`; false when it will not move.
  bool PriceUntil(bool wantLow, int32_t good) {
    int32_t last = -1, still = 0;
    for (int i = 0; i < 300; ++i) {
      if (!p_.OpenPanel("panelTrade", true)) return false;
      const int32_t price = p_.dollarPrice();
      if (wantLow ? price <= good : price >= good) return true;
      still = price == last ? still + 1 : 0;
      if (still >= 3) return false;  // the board does not change on reopening
      last = price;
    }
    return false;
  }

  // Whether some government service pays more roubles for a dollar than the exchange does now.
  bool GovernmentPays() const {
    const game::GovernmentController* gov = p_.hero().governmentController;
    if (!gov) return false;
    for (const auto& e : gov->shopGovernment)
      if (e.cost > 0 && static_cast<double>(e.money) / e.cost > p_.dollarPrice() - 1.1) return true;
    return false;
  }

  bool Trade() {
    game::GameController& g = p_.hero();
    // Rich enough, and in roubles: time to climb with it, for good.
    if (NetWorth(g) > 2e9 && g.DollarsValue <= 0) rich_ = true;
    if (rich_ || p_.quarterDays() < tradeAgain_) return false;
    // Taps that take no time and do not pay are no loop: back to work for a day.
    const int64_t qd = p_.quarterDays();
    if (qd != streakDay_) streakDay_ = qd, streakStart_ = NetWorth(g), streakCalls_ = 0;
    if (++streakCalls_ > 200) {
      if (NetWorth(g) <= streakStart_ * 1.01) {
        tradeAgain_ = qd + 4;
        return false;
      }
      streakStart_ = NetWorth(g), streakCalls_ = 0;
    }
    bool did = false;
    if (g.MoneyValue == 0 && Bonus()) did = true;
    if (g.DollarsValue <= 0 && g.MoneyValue > 0) {
      if (!PriceUntil(true, 33)) {
        tradeAgain_ = p_.quarterDays() + 4;
        return did;
      }
      did |= Tap("panelTrade", "btnMoneySell100", "", "exchange");
      if (g.MoneyValue == 0) Bonus();
      return true;
    }
    if (g.DollarsValue > 0) {
      // The government's services buy dollars dearer than the exchange, once each per visit
      // and a few thousand dollars at most: worth a trip to the menu only for small change.
      if (g.DollarsValue >= 5 && g.DollarsValue < 100'000 && GovernmentPays()) {
        bool bought = false;
        for (size_t i = 5; i-- > 0;)
          bought |= Tap("panelGoverment", Index("governmentBuy", i), "", "government");
        if (bought) {
          if (g.DollarsValue > 0) {
            p_.SaveLeaveContinue();
            life_.bought.insert("leave and continue");
          }
          return true;
        }
      }
      if (!PriceUntil(false, 56)) {
        tradeAgain_ = p_.quarterDays() + 4;
        return did;
      }
      Tap("panelTrade", "btnDollarSell100", "", "exchange");
      return true;
    }
    return did;
  }

  Player& p_;
  // Possessions seen already: a milestone is written once.
  std::array<bool, std::size(kPossessions)> reached_{};
  const Knowledge& k_;
  std::string s_;
  Life& life_;
  // The jobs as their list reads (the scene's own components go with a reload of the scene).
  struct Job {
    std::string button, entry, source;
    double pay;
    int32_t respect;
  };
  std::vector<Job> jobs_;
  std::vector<Rung> ladder_, courses_;
  // Rungs the game refused, and when to try them again: a refusal names what is missing, and
  // the bot does not read it.
  static constexpr int64_t kRetryAfter = 40;
  std::map<std::string, int64_t> blocked_;
  // Jobs below the top one that refused since the last purchase.
  std::set<size_t> untried_;
  // Meals, medicines and courses taken once to see what they do.
  std::set<std::string> tried_;
  std::vector<char> triedConsumable_, courseTried_;  // by index: known to be in tried_
  std::vector<char> jobReached_;                     // by job: its milestone is set
  std::string lastBought_;
  std::vector<double> jobMean_;
  std::vector<int64_t> jobShifts_;
  size_t topJob_ = 0;
  bool probeJobs_ = true;
  int64_t nextGamble_ = 0;
  int64_t tradeAgain_ = 0;
  bool rich_ = false;
  int64_t streakDay_ = -1, streakCalls_ = 0;
  double streakStart_ = 0;
};

}  // namespace

Life PlayLife(const PlayerOptions& options, const Knowledge& knowledge, const std::string& strategy,
              uint64_t index, int32_t ageCap) {
  Life life;
  life.strategy = strategy;
  life.index = index;
  PlayerOptions o = options;
  o.seed = LifeSeed(options.seed, strategy, index);
  Player p(o);
  if (!p.StartNewLife()) {
    life.cause = "stalled";
    return life;
  }
  Bot bot(p, knowledge, strategy, life);
  for (;;) {
    bot.Observe();
    if (p.ended()) {
      life.cause = p.endCause();
      break;
    }
    if (p.age() >= std::min(ageCap, kAgeCap)) {
      life.cause = "cap";
      break;
    }
    if (p.presses() > kPressCap) {
      life.cause = "stalled";
      break;
    }
    bot.Act();
  }
  life.endAge = p.age();
  life.quarterDays = p.quarterDays();
  life.presses = p.presses();
  return life;
}

std::vector<std::vector<Life>> PlayLives(const PlayerOptions& options, const Knowledge& knowledge,
                                         const std::vector<std::string>& strategies, uint64_t lives,
                                         uint64_t jobs, const std::function<void(uint64_t)>& done,
                                         int32_t ageCap, const std::function<bool()>& stop) {
  std::vector<std::vector<Life>> out(strategies.size(), std::vector<Life>(lives));
  const uint64_t kinds = strategies.size();
  const uint64_t total = lives * kinds;
  std::vector<char> played(total, 0);
  std::atomic<uint64_t> next{0};
  std::mutex mutex;
  uint64_t finished = 0;
  std::exception_ptr failure;
  // Each thread takes the next life not taken: a life writes only its own slot. The strategies
  // take turns, so that a run stopped early has played about as many lives of each.
  auto work = [&] {
    for (uint64_t n; (n = next.fetch_add(1)) < total;) {
      if (stop && stop()) {
        next = total;
        return;
      }
      try {
        out[n % kinds][n / kinds] =
            PlayLife(options, knowledge, strategies[n % kinds], n / kinds, ageCap);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        next = total;
        return;
      }
      const std::lock_guard<std::mutex> lock(mutex);
      played[n] = 1;
      ++finished;
      if (done) done(finished);
    }
  };
  const uint64_t threads = std::clamp<uint64_t>(jobs, 1, std::max<uint64_t>(total, 1));
  if (threads == 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (uint64_t t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
  }
  if (failure) std::rethrow_exception(failure);
  // Stopped early: the lives 0..k-1 that every strategy played to the end.
  uint64_t complete = 0;
  while (complete < total && played[complete]) ++complete;
  const uint64_t k = complete / kinds;
  for (std::vector<Life>& each : out) each.resize(k);
  return out;
}

}  // namespace sim
