// What a meal, a drink or a medicine does to the hero, one target at a time, and the arrest check
// that may cost him a quarter of his money after a theft or a risky shift.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Random.h"

namespace game {

class GameController;
class MealDrinksController;
class HealthController;

// The target of one effect.
enum class methods : int32_t {
  healthbar = 0,
  satietybar = 1,
  moodbar = 2,
  bottles = 3,
  rubble = 4,
  dollar = 5,
  arrest = 6,
};

// The effect fields that end both consumable records (Item, ItemHealth), in their order. Vital
// amounts are fill fractions of a bar; bottles, roubles and dollars are whole units.
struct ItemEffects {
  float health = 0;
  bool HealthPlus = false;
  bool HealthRandom = false;
  float minHealth = 0;
  float maxHealth = 0;
  float satiety = 0;
  bool SatietyPlus = false;
  bool SatietyRandom = false;
  float minSatiety = 0;
  float maxSatiety = 0;
  float mood = 0;
  bool MoodPlus = false;
  bool MoodRandom = false;
  float minMood = 0;
  float maxMood = 0;
  int32_t bottles = 0;
  bool BottlesPlus = false;
  bool BottlesRandom = false;
  int32_t minBottle = 0;
  int32_t maxBottle = 0;
  int32_t money = 0;
  bool MoneyPlus = false;
  bool BootlesRandom = false;
  int32_t minMoney = 0;
  int32_t maxMoney = 0;
  int32_t dollars = 0;
  bool DollarsPlus = false;
  bool DollarsRandom = false;
  int32_t minDollars = 0;
  int32_t maxDollars = 0;
  // The arrest odds (against a roll of 1..99), and for the steal operations the switch that makes
  // an entry stealable at all.
  int32_t arrest = 0;

  // Any of the three vital random switches asks for random amounts on every effect.
  bool anyRandom() const { return HealthRandom || SatietyRandom || MoodRandom; }

  template <class V>
  void visitEffects(V& v) {
    v("health", health);
    v("HealthPlus", HealthPlus);
    v("HealthRandom", HealthRandom);
    v("minHealth", minHealth);
    v("maxHealth", maxHealth);
    v("satiety", satiety);
    v("SatietyPlus", SatietyPlus);
    v("SatietyRandom", SatietyRandom);
    v("minSatiety", minSatiety);
    v("maxSatiety", maxSatiety);
    v("mood", mood);
    v("MoodPlus", MoodPlus);
    v("MoodRandom", MoodRandom);
    v("minMood", minMood);
    v("maxMood", maxMood);
    v("bottles", bottles);
    v("BottlesPlus", BottlesPlus);
    v("BottlesRandom", BottlesRandom);
    v("minBottle", minBottle);
    v("maxBottle", maxBottle);
    v("money", money);
    v("MoneyPlus", MoneyPlus);
    v("BootlesRandom", BootlesRandom);
    v("minMoney", minMoney);
    v("maxMoney", maxMoney);
    v("dollars", dollars);
    v("DollarsPlus", DollarsPlus);
    v("DollarsRandom", DollarsRandom);
    v("minDollars", minDollars);
    v("maxDollars", maxDollars);
    v("arrest", arrest);
  }
};

class Specifications : public platform::Component {
 public:
  GameController* gameController = nullptr;
  MealDrinksController* mealDrinksController = nullptr;
  HealthController* healthController = nullptr;
  platform::Object* statusText = nullptr;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  // One effect of meal and drinks entry `index` (of health entry `index`): the entry's fixed
  // amount, or a random one from its range, added to or taken from the target. `arrest` runs the
  // arrest check instead.
  void choose(bool isRandom, bool isPlus, methods methods, int32_t index);
  void chooseHealth(bool isRandom, bool isPlus, methods methods, int32_t index);

  // The arrest check after a food theft: needs 100 respect; a roll of 1..99 at or below the
  // entry's odds fines the hero a quarter of his money.
  void arrest(int32_t index);
  // The same check with odds of the caller's own (a risky job's), for a caller at position
  // `index` of its own catalogue.
  void arrestWithOdds(int32_t index, int32_t odds);
  // The arrest check after a medicine theft: no respect needed; a roll at or above the entry's
  // odds fines. Either way it marks the health steal for ArrestButton.
  void arrestHealth(int32_t index);

  // ---- The rules of the check, which the odds view reads too
  // --------------------------------------

  // The roll: a whole number in [kArrestRollMin, kArrestRollEnd).
  static constexpr int32_t kArrestRollMin = 1;
  static constexpr int32_t kArrestRollEnd = 100;
  // The respect below which food thefts and risky shifts are refused the check.
  static constexpr int32_t kArrestRespect = 100;
  // The odds of every theft once the hero wears the amulet.
  static constexpr int32_t kAmuletOdds = 30;
  // Whether a roll fines: the food check (and a risky shift's) at or below its odds, the medicine
  // check at or above them.
  static bool Fines(int32_t roll, int32_t odds) { return !(odds < roll); }
  static bool FinesForMedicine(int32_t roll, int32_t odds) { return roll >= odds; }
  // The fine: a quarter of the money, truncated toward zero (a debt shrinks by a quarter too).
  static int64_t FineOf(int64_t money) { return money / 4; }

  // ---- Shared with the shops and the jobs ------------------------------------------------------

  // The image whose fill is the vital value of `target` (health, satiety or mood), or null.
  static platform::Object* VitalImage(GameController* game, methods target);
  // Adds `amount` to a vital value; the bar's image keeps it within 0..1.
  static void AddVital(GameController* game, methods target, float amount);
  // The three in their usual order: health, satiety, mood. Draws for the amounts are made before
  // the call, one statement each, so that their order is the rules' and not the compiler's.
  static void AddVitals(GameController* game, float health, float satiety, float mood);
  // A whole number from `min` to `max`, both ends included (just `min` when max < min).
  static int32_t RandomBetween(platform::RandomSource& random, int32_t min, int32_t max);

 private:
  template <class Entry>
  void Apply(const Entry& entry, bool isRandom, bool isPlus, methods target);
  void Fine();
};

}  // namespace game
