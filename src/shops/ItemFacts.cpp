#include "shops/ItemFacts.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/DigitGrouping.h"
#include "core/GameController.h"
#include "core/ThingsController.h"
#include "frontend/MenuController.h"
#include "gambling/Odds.h"
#include "platform/KeptText.h"
#include "platform/Localization.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "shops/BusinessController.h"
#include "shops/CatalogueShop.h"
#include "shops/GovernmentController.h"
#include "shops/HealthController.h"
#include "shops/JobController.h"
#include "shops/MagicShopController.h"
#include "shops/MealDrinksController.h"
#include "shops/Specifications.h"
#include "shops/StudyController.h"
#include "shops/ThePropertyController.h"
#include "shops/TransportController.h"

namespace game {

STREETLIFE_COMPONENT(ItemFacts)

namespace {

// The player's words for the facts; a key missing from the table shows as itself.
class Words {
 public:
  explicit Words(const platform::LocalizationTable& table) : table_(table) {}
  std::string operator()(const std::string& key) const {
    return table_.Has(table_.language(), key) ? table_.Get(key) : key;
  }

 private:
  const platform::LocalizationTable& table_;
};

std::string Join(const std::vector<std::string>& parts, const std::string& by) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += by;
    out += p;
  }
  return out;
}

// The row an entry's button sits in: where its facts belong.
platform::Object* RowOf(const std::vector<platform::Object*>& buttons, size_t i) {
  platform::Object* b = CatalogueShop::At(buttons, static_cast<int32_t>(i));
  return b && b->parent() ? b->parent() : b;
}

// A vital amount as the bars show it, with its name: "+10 % satiety".
std::string Vital(const Words& words, bool plus, float from, float to, const char* key) {
  std::string amount = ItemFacts::Percent(plus, from, to);
  return amount.empty() ? "" : amount + " " + words(key);
}
// A fill fraction added as it stands, its sign its direction.
std::string Added(const Words& words, float f, const char* key) {
  return Vital(words, f >= 0, f, f, key);
}
std::string AddedWhole(int64_t n, const std::string& unit) {
  return ItemFacts::Amount(true, n, n, unit);
}
// "+3 bottles", "+0–2 bottles", but "+1 bottle".
std::string Bottles(const Words& words, int64_t from, int64_t to) {
  return words(from == to && (from == 1 || from == -1) ? "Screen.Fact.Bottle"
                                                       : "Screen.Fact.Bottles");
}

// What comes every day (month): "every day: +5 % health · −100 ₽".
std::string Every(const Words& words, const char* key, const std::vector<std::string>& parts) {
  std::string joined = Join(parts, " · ");
  return joined.empty() ? "" : words(key) + " " + joined;
}

// The five effects a purchase applies, as SellConsumable applies them (a run draws at random
// whatever its record says).
template <class Entry>
std::string ConsumableEffects(const Words& words, const Entry& e, const GameController& g,
                              bool random) {
  if (e.cost < 0) return "";
  auto vital = [&](bool plus, float fixed, float lo, float hi, const char* key) {
    return random ? Vital(words, plus, lo, hi, key) : Vital(words, plus, fixed, fixed, key);
  };
  auto whole = [&](bool plus, int32_t fixed, int32_t lo, int32_t hi, auto unit) {
    return random ? ItemFacts::Amount(plus, lo, hi, unit(lo, hi))
                  : ItemFacts::Amount(plus, fixed, fixed, unit(fixed, fixed));
  };
  auto bottles = [&](int64_t lo, int64_t hi) { return Bottles(words, lo, hi); };
  auto roubles = [&](int64_t, int64_t) { return g.CurrencyRUB; };
  return Join({vital(e.HealthPlus, e.health, e.minHealth, e.maxHealth, "Screen.Fact.Health"),
               vital(e.SatietyPlus, e.satiety, e.minSatiety, e.maxSatiety, "Screen.Fact.Satiety"),
               vital(e.MoodPlus, e.mood, e.minMood, e.maxMood, "Screen.Fact.Mood"),
               whole(e.BottlesPlus, e.bottles, e.minBottle, e.maxBottle, bottles),
               whole(e.MoneyPlus, e.money, e.minMoney, e.maxMoney, roubles)},
              " · ");
}

// The daily subscriptions, as the calendar's new day runs them: the secret drink and the bar
// (MealDrinksController::BuySecretDrink, BuyBar), the gym and the trainer
// (HealthController::Subscription, which takes satiety).
std::string MealEffects(const Words& words, const Item& e, const GameController& g) {
  if (e.SecretDrinks)
    return Every(
        words, "Screen.Fact.Daily",
        {Added(words, e.health, "Screen.Fact.Health"),
         Added(words, e.satiety, "Screen.Fact.Satiety"), Added(words, e.mood, "Screen.Fact.Mood"),
         AddedWhole(-int64_t{e.costDollar}, g.CurrencyDOLLAR)});
  if (e.buyBar)
    return Every(
        words, "Screen.Fact.Daily",
        {Added(words, e.health, "Screen.Fact.Health"),
         Added(words, e.satiety, "Screen.Fact.Satiety"), Added(words, e.mood, "Screen.Fact.Mood"),
         AddedWhole(e.bottles, Bottles(words, e.bottles, e.bottles)),
         AddedWhole(e.money, g.CurrencyRUB)});
  return ConsumableEffects(words, e, g, e.anyRandom());
}

std::string HealthEffects(const Words& words, const ItemHealth& e, const GameController& g) {
  if (e.buyGym || e.buyPersonTrainer)
    return Every(
        words, "Screen.Fact.Daily",
        {Added(words, e.health, "Screen.Fact.Health"),
         Added(words, -e.satiety, "Screen.Fact.Satiety"), Added(words, e.mood, "Screen.Fact.Mood"),
         AddedWhole(-int64_t{e.cost}, g.CurrencyRUB)});
  return ConsumableEffects(words, e, g, e.isSneakers || e.anyRandom());
}

// What a business brings, as BusinessController::PayIncome pays it: the homeless man and the
// bottle collection bottles every day, the others roubles every month.
std::string BusinessEffects(const Words& words, const ItemBusiness& e, const GameController& g) {
  if (e.OlderBomj || e.BottleCollect)
    return Every(words, "Screen.Fact.Daily",
                 {AddedWhole(e.bottle, Bottles(words, e.bottle, e.bottle))});
  return Every(words, "Screen.Fact.Monthly", {AddedWhole(e.money, g.CurrencyRUB)});
}

std::string JobEffects(const Words& words, const JobItem& j, const GameController& g) {
  auto vital = [&](float lo, float hi, const char* key) {
    return Vital(words, false, lo, hi, key);
  };
  return Join({ItemFacts::Amount(j.BottlesPlus, j.minBottle, j.maxBottle,
                                 Bottles(words, j.minBottle, j.maxBottle)),
               ItemFacts::Amount(j.MoneyPlus, j.minMoney, j.maxMoney, g.CurrencyRUB),
               ItemFacts::Amount(j.DollarPlus, j.minDollars, j.maxDollars, g.CurrencyDOLLAR),
               vital(j.minHealth, j.maxHealth, "Screen.Fact.Health"),
               vital(j.minSatiety, j.maxSatiety, "Screen.Fact.Satiety"),
               vital(j.minMood, j.maxMood, "Screen.Fact.Mood"),
               j.arrest >= 1 ? words("Screen.Fact.Arrest") : ""},
              " · ");
}

// What a wonder's purchase does, as MagicShopController::BuyBtton does it: the first tells the
// fated age; the second, when its record grants the amulet, puts the thefts under the amulet's
// odds (their chance of a fine as the arrest check works it out for a hero respected enough to
// steal); the third moves the fated age out of reach.
std::string MagicEffects(const Words& words, const ItemMagic& e, size_t index, bool russian) {
  if (index == 0) return words("Screen.Fact.FatedAgeTold");
  if (index == 1) {
    if (!e.AmuletText) return "";
    auto fine = [&](odds::Risk risk, const char* key) {
      const odds::ArrestOdds a =
          odds::ArrestOddsFor(risk, Specifications::kAmuletOdds, Specifications::kArrestRespect, 0);
      return words(key) + " " + odds::PercentText(a.fine, russian);
    };
    return Join({fine(odds::Risk::FoodTheft, "Screen.Fact.FoodTheftFine"),
                 fine(odds::Risk::MedicineTheft, "Screen.Fact.MedicineTheftFine")},
                " · ");
  }
  if (index == 2 && MagicShopController::kEternalLife >= MagicShopController::kImmortalFrom)
    return words("Screen.Fact.NoFatedAge");
  return "";
}

// Whether a button runs `operation` (a method of its shop, by name).
bool Runs(const platform::Object* button, const std::string& operation) {
  if (!button) return false;
  for (const platform::Binding& b : button->onClick())
    if (b.operation == operation) return true;
  return false;
}

// each(row, entry, i) for every entry of a shop whose row is in the scene.
template <class Shop, class Catalogue, class Each>
void ForEachRow(const Shop* shop, const Catalogue& catalogue, Each each) {
  if (!shop) return;
  for (size_t i = 0; i < catalogue.size(); ++i)
    if (platform::Object* row = RowOf(shop->shopBttns, i)) each(*row, catalogue[i], i);
}

std::string Marked(bool met, const std::string& name) { return (met ? "✓ " : "✗ ") + name; }

// The marked needs of an entry from its shop's table.
template <class Item>
std::string NeedsFrom(const Words& words, std::span<const ShopNeed<Item>> needs, const Item& e,
                      const ThingsController& t) {
  std::vector<std::string> marked;
  for (const ShopNeed<Item>& n : needs)
    if (e.*n.entrySwitch) marked.push_back(Marked(t.*n.possession, words(n.nameKey)));
  return Join(marked, "|");
}

// The number N of the BuyBttn<N> a job's button runs (0: the job open to everybody).
int32_t JobNumber(const platform::Object* button) {
  if (!button) return 0;
  for (const platform::Binding& b : button->onClick()) {
    const std::string& op = b.operation;
    if (op.rfind("BuyBttn", 0) != 0 || op.size() == 7) continue;
    int32_t n = 0;
    for (size_t i = 7; i < op.size() && i < 10; ++i) {
      if (op[i] < '0' || op[i] > '9') return 0;
      n = n * 10 + (op[i] - '0');
    }
    return n;
  }
  return 0;
}

}  // namespace

std::string ItemFacts::Percent(bool plus, float from, float to) {
  auto pct = [](float f) {
    return std::isfinite(f) ? platform::RoundToInt(std::fabs(static_cast<double>(f)) * 100.0) : 0;
  };
  int32_t lo = std::min(pct(from), pct(to)), hi = std::max(pct(from), pct(to));
  if (hi == 0) return "";
  std::string sign = plus ? "+" : "−";
  return sign +
         (lo == hi ? platform::ToText(lo) : platform::ToText(lo) + "–" + platform::ToText(hi)) +
         " %";
}

std::string ItemFacts::Amount(bool plus, int64_t from, int64_t to, const std::string& unit) {
  int64_t lo = std::min(from, to), hi = std::max(from, to);
  if (lo == 0 && hi == 0) return "";
  // A negative amount taken is an amount given: the sign follows what really happens.
  if (hi < 0) {
    plus = !plus;
    std::swap(lo, hi);
    lo = -lo;
    hi = -hi;
  }
  std::string sign = plus ? "+" : "−";
  std::string amount = lo == hi ? GroupDigits(lo) : GroupDigits(lo) + "–" + GroupDigits(hi);
  return sign + amount + (unit.empty() ? "" : " " + unit);
}

uint64_t ItemFacts::Tests() const {
  const ThingsController* t = gameController->thingsController;
  uint64_t bits = 0;
  int bit = 0;
  auto add = [&](bool met) {
    if (met && bit < 64) bits |= uint64_t{1} << bit;
    ++bit;
  };
  if (jobController) {
    // What each job asks for is read from its button's binding, which the scene fixes: read
    // again only when a field was set by path (the buttons or the catalogue may be others).
    const uint64_t sets = platform::FieldSetsByPath();
    if (codesSets_ != sets || codes_.size() != jobController->shopJob.size()) {
      codes_.clear();
      for (size_t i = 0; i < jobController->shopJob.size(); ++i)
        codes_.push_back(JobController::CodesOf(
            JobNumber(CatalogueShop::At(jobController->shopBttns, static_cast<int32_t>(i)))));
      codesSets_ = sets;
    }
    for (const JobController::Codes& codes : codes_) {
      const JobController::Needs needs = jobController->NeedsOf(codes);
      for (int k = 0; k < needs.count; ++k) add(needs.items[k].met);
    }
  }
  if (thePropertyController)
    for (const ItemProperty& e : thePropertyController->shopProperty)
      add(ThePropertyController::HasRespectFor(*gameController, e));
  if (!t) return bits;
  for (const auto& n : TransportController::Needs()) add(t->*n.possession);
  for (const auto& n : StudyController::Needs()) add(t->*n.possession);
  for (bool owned : {t->Sneakers, t->SecrekDrink, t->BuyBar, t->Gym, t->PersonTrainer,
                     BusinessController::HasPremises(*t, nullptr),
                     BusinessController::HasPremises(*t, &ThingsController::Office)})
    add(owned);
  return bits;
}

void ItemFacts::Update() {
  if (!gameController) return;
  // The tests read only what the hero owns and his respect (and the scene's catalogues, which
  // change only by a set by path): while those are as they were, so are the tests.
  const ThingsController* t = gameController->thingsController;
  const ThingsController* jobs = jobController ? jobController->thingsController : nullptr;
  const TestsKey key{t ? t->Possessions() : 0, jobs && jobs != t ? jobs->Possessions() : 0,
                     gameController->RespectValue, platform::FieldSetsByPath()};
  if (written_ && key == key_) return;
  key_ = key;
  // Written anew only when a test they read changed: nothing is allocated in a steady frame.
  const uint64_t tests = Tests();
  if (written_ && tests == tests_) return;
  written_ = true;
  tests_ = tests;
  Write();
}

void ItemFacts::Write() const {
  const Words words(services().localization());
  const GameController& g = *gameController;
  const ThingsController* t = g.thingsController;
  if (mealDrinksController)
    ForEachRow(mealDrinksController, mealDrinksController->shopMealDrinks,
               [&](platform::Object& row, const auto& e, size_t) {
                 row.SetData("effects", MealEffects(words, e, g));
               });
  if (healthController)
    ForEachRow(healthController, healthController->shopHealth,
               [&](platform::Object& row, const ItemHealth& e, size_t) {
                 row.SetData("effects", HealthEffects(words, e, g));
                 if (e.isSneakers && t)
                   row.SetData("needs", Marked(t->Sneakers, words("Screen.Need.transport.1")));
               });
  if (jobController) {
    const auto& buttons = jobController->shopBttns;
    ForEachRow(jobController, jobController->shopJob,
               [&](platform::Object& row, const JobItem& e, size_t i) {
                 row.SetData("effects", JobEffects(words, e, g));
                 const JobController::Needs needs = jobController->NeedsOf(JobController::CodesOf(
                     JobNumber(CatalogueShop::At(buttons, static_cast<int32_t>(i)))));
                 std::vector<std::string> marked;
                 for (int k = 0; k < needs.count; ++k) {
                   const JobController::Need& n = needs.items[k];
                   marked.push_back(Marked(n.met, words(std::string("Screen.Need.") + n.ladder +
                                                        "." + platform::ToText(n.rung))));
                 }
                 row.SetData("needs", Join(marked, "|"));
               });
  }
  // A course brings respect each time it is taken (BuyBttonRespect); an education may ask for a
  // car first.
  if (studyController)
    ForEachRow(studyController, studyController->shopStudy,
               [&](platform::Object& row, const ItemStudy& e, size_t i) {
                 const bool course =
                     Runs(CatalogueShop::At(studyController->shopBttns, static_cast<int32_t>(i)),
                          "BuyBttonRespect");
                 row.SetData("effects",
                             course ? AddedWhole(e.respect, words("Screen.Fact.Respect")) : "");
                 if (t) row.SetData("needs", NeedsFrom(words, StudyController::Needs(), e, *t));
               });
  if (transportController && t)
    ForEachRow(transportController, transportController->shopTransport,
               [&](platform::Object& row, const ItemTransport& e, size_t) {
                 row.SetData("needs", NeedsFrom(words, TransportController::Needs(), e, *t));
               });
  if (thePropertyController)
    ForEachRow(thePropertyController, thePropertyController->shopProperty,
               [&](platform::Object& row, const ItemProperty& e, size_t) {
                 row.SetData("needs", e.respectNeed > 0
                                          ? Marked(ThePropertyController::HasRespectFor(g, e),
                                                   words("Screen.Fact.Respect") + " " +
                                                       GroupDigits(e.respectNeed))
                                          : "");
               });
  if (businessController)
    ForEachRow(businessController, businessController->shopBusiness,
               [&](platform::Object& row, const ItemBusiness& e, size_t) {
                 row.SetData("effects", BusinessEffects(words, e, g));
                 if (!t) return;
                 if (e.PassFlat)
                   row.SetData("needs", Marked(BusinessController::HasPremises(*t, nullptr),
                                               words("Screen.Need.home.3")));
                 if (e.PassOffice)
                   row.SetData("needs", Marked(BusinessController::HasPremises(
                                                   *t, &ThingsController::Office),
                                               words("Screen.Need.home.5")));
               });
  // Each service bought pays out its roubles (GovernmentController::BuyBtton).
  if (governmentController)
    ForEachRow(governmentController, governmentController->shopGovernment,
               [&](platform::Object& row, const ItemGovernment& e, size_t) {
                 row.SetData("effects", e.cost < 0 ? "" : AddedWhole(e.money, g.CurrencyRUB));
               });
  if (magicShopController)
    ForEachRow(magicShopController, magicShopController->shopMagic,
               [&](platform::Object& row, const ItemMagic& e, size_t i) {
                 row.SetData("effects", MagicEffects(words, e, i, RULang(services())));
               });
}

}  // namespace game
