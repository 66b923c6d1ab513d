/*
 * Applies single effects of catalogue entries to the hero and rolls the arrest check. choose and
 * chooseHealth find the entry in their own controller's list and share Apply, which picks the
 * amount and its sign; the arrest target branches off to the check before that. Food thefts and
 * callers with their own odds meet in arrestWithOdds, while medicine goes through arrestHealth
 * with the opposite comparison. Both paths end in Fine when the roll goes against the hero.
 */
#include "shops/Specifications.h"

#include <limits>

#include "core/GameController.h"
#include "core/Healthbar.h"
#include "core/Moodbar.h"
#include "core/Satietybar.h"
#include "core/StatusBox.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "shops/ArrestButton.h"
#include "shops/CatalogueShop.h"
#include "shops/HealthController.h"
#include "shops/MealDrinksController.h"

namespace game {

template <class V>
void Specifications::visit(V& v) {
  v("gameController", gameController);
  v("mealDrinksController", mealDrinksController);
  v("healthController", healthController);
  v("statusText", statusText);
}

template <class V>
void Specifications::operations(V& v) {
  v("choose", &Specifications::choose);
  v("chooseHealth", &Specifications::chooseHealth);
  v("arrest", &Specifications::arrest);
  v("arrestHealth", &Specifications::arrestHealth);
  v("arrestWithOdds", &Specifications::arrestWithOdds);
}

STREETLIFE_COMPONENT(Specifications)

namespace {

// The arrest roll: 1 to 99, both included.
int32_t ArrestRoll(const platform::Services& services) {
  // The draw excludes kArrestRollEnd, so 99 is the highest roll and odds of 99 or more on the food
  // check always fine.
  const int32_t a =
      services.random().Range(Specifications::kArrestRollMin, Specifications::kArrestRollEnd);
  services.Log("Арест: выпало = " + platform::ToText(a));
  return a;
}

}  // namespace

// Null covers a missing game, a missing bar and a target that is not a vital value alike, so
// AddVital needs only one test and skips the change in each case.
platform::Object* Specifications::VitalImage(GameController* game, methods target) {
  if (!game) return nullptr;
  switch (target) {
    case methods::healthbar:
      return game->healthbar ? game->healthbar->imgHealthBar : nullptr;
    case methods::satietybar:
      return game->satietybar ? game->satietybar->imgSatietybar : nullptr;
    case methods::moodbar:
      return game->moodbar ? game->moodbar->imgMoodbar : nullptr;
    default:
      return nullptr;
  }
}

// The fill of the image is itself the stored value: it is read, increased and written back, with
// no separate number to keep in step.
void Specifications::AddVital(GameController* game, methods target, float amount) {
  if (platform::Object* image = VitalImage(game, target))
    image->SetFillAmount(image->fillAmount() + amount);
}

void Specifications::AddVitals(GameController* game, float health, float satiety, float mood) {
  AddVital(game, methods::healthbar, health);
  AddVital(game, methods::satietybar, satiety);
  AddVital(game, methods::moodbar, mood);
}

// A range of 2 to 5 is drawn as Range(2, 6) and gives 2, 3, 4 or 5.
int32_t Specifications::RandomBetween(platform::RandomSource& random, int32_t min, int32_t max) {
  // The engine's whole-number draw leaves out its upper bound; a range from the scene means both
  // ends. At the very top of the type the bound cannot be raised, and is left out instead.
  if (max < std::numeric_limits<int32_t>::max()) return random.Range(min, max + 1);
  return random.Range(min, max);
}

// Works for both record types because they share the ItemEffects fields. Stored amounts are
// treated as sizes and isPlus sets the direction: satiety of 0.3 with isPlus false takes 0.3 away.
// The entry's own Plus and Random switches are not consulted, so the caller has to pass them in.
// At most one random number is drawn per call.
template <class Entry>
void Specifications::Apply(const Entry& e, bool isRandom, bool isPlus, methods target) {
  if (!gameController) return;
  switch (target) {
    case methods::healthbar:
    case methods::satietybar:
    case methods::moodbar: {
      float amount = 0;
      if (target == methods::healthbar)
        amount = isRandom ? services().random().Range(e.minHealth, e.maxHealth) : e.health;
      else if (target == methods::satietybar)
        amount = isRandom ? services().random().Range(e.minSatiety, e.maxSatiety) : e.satiety;
      else
        amount = isRandom ? services().random().Range(e.minMood, e.maxMood) : e.mood;
      AddVital(gameController, target, isPlus ? amount : -amount);
      return;
    }
    case methods::bottles: {
      const int32_t amount =
          isRandom ? RandomBetween(services().random(), e.minBottle, e.maxBottle) : e.bottles;
      // Widened to 64 bits before the minus, since negating the lowest int32_t would overflow.
      // Roubles and dollars below are handled the same way.
      CatalogueShop::Add(gameController->BottlesValue, isPlus ? int64_t{amount} : -int64_t{amount});
      return;
    }
    case methods::rubble: {
      const int32_t amount =
          isRandom ? RandomBetween(services().random(), e.minMoney, e.maxMoney) : e.money;
      CatalogueShop::Add(gameController->MoneyValue, isPlus ? int64_t{amount} : -int64_t{amount});
      return;
    }
    case methods::dollar: {
      const int32_t amount =
          isRandom ? RandomBetween(services().random(), e.minDollars, e.maxDollars) : e.dollars;
      CatalogueShop::Add(gameController->DollarsValue, isPlus ? int64_t{amount} : -int64_t{amount});
      return;
    }
    default:
      return;  // a target outside the list changes nothing
  }
}

void Specifications::choose(bool isRandom, bool isPlus, methods methods, int32_t index) {
  // The parameter hides the enum of the same name, yet a name before :: is looked up only among
  // types and namespaces, so methods::arrest still means the enumerator. The check returns here
  // because Apply has no case for it.
  if (methods == methods::arrest) {
    arrest(index);
    return;
  }
  if (!mealDrinksController) return;
  if (const Item* e = CatalogueShop::Entry(services(), mealDrinksController->shopMealDrinks, index,
                                           "Specifications.choose"))
    Apply(*e, isRandom, isPlus, methods);
}

void Specifications::chooseHealth(bool isRandom, bool isPlus, methods methods, int32_t index) {
  if (methods == methods::arrest) {
    // Medicine has to go to its own check: there a high roll fines, whereas on the food check a
    // low one does.
    arrestHealth(index);
    return;
  }
  if (!healthController) return;
  if (const ItemHealth* e = CatalogueShop::Entry(services(), healthController->shopHealth, index,
                                                 "Specifications.chooseHealth"))
    Apply(*e, isRandom, isPlus, methods);
}

// Uses gameController without a test, so callers must have checked it, as both do. The step object
// lives to the end of the function and so spans the deduction and the message.
void Specifications::Fine() {
  LifeStepScope step(gameController->lifeObserver, LifeStep::Fine);
  // Worked out once so that the deduction and the message agree: 1000 gives a fine of 250 and
  // leaves 750, while 3 gives 0.
  const int64_t q = FineOf(gameController->MoneyValue);
  gameController->MoneyValue -= q;
  ShowStatus(statusText, CatalogueShop::Compose("- ", q, " " + gameController->CurrencyRUB));
}

void Specifications::arrestWithOdds(int32_t index, int32_t odds) {
  if (!gameController) return;
  // The index is tested only for its sign and never used for a lookup, since it may belong to
  // another catalogue.
  if (index < 0 || gameController->RespectValue < kArrestRespect) {
    ShowStatus(statusText, gameController->RespectHavent);
    return;
  }
  // With odds of 30, rolls 1 to 30 fine, which is 30 of the 99 possible; odds of 0 never do.
  if (Fines(ArrestRoll(services()), odds))
    Fine();
  else
    ShowStatus(statusText, gameController->StoleEat);
}

void Specifications::arrest(int32_t index) {
  if (!gameController) return;
  // Repeats the test of arrestWithOdds so that a refusal is shown before the entry is looked up,
  // even when there is no meal controller.
  if (index < 0 || gameController->RespectValue < kArrestRespect) {
    ShowStatus(statusText, gameController->RespectHavent);
    return;
  }
  if (!mealDrinksController) return;
  if (const Item* e = CatalogueShop::Entry(services(), mealDrinksController->shopMealDrinks, index,
                                           "Specifications.arrest"))
    arrestWithOdds(index, e->arrest);
}

void Specifications::arrestHealth(int32_t index) {
  if (!gameController || !healthController || index < 0) return;
  const ItemHealth* e = CatalogueShop::Entry(services(), healthController->shopHealth, index,
                                             "Specifications.arrestHealth");
  if (!e) return;
  // With odds of 30, rolls 30 to 99 fine, which is 70 of 99, so higher odds here mean less risk. A
  // roll that does not fine shows no message.
  if (FinesForMedicine(ArrestRoll(services()), e->arrest)) Fine();
  // Reached after either outcome of the roll, but not when the entry was not found.
  if (services().Instance<ArrestButton>())
    services().Instance<ArrestButton>()->HealthArrestButton = true;
}

}  // namespace game
