// What an entry does, said before it is bought: derived from the catalogue records and the
// requirement tests the shops run, never written by hand, so a retuned catalogue says what it
// now does. Published as data of each entry's row (the parent of its button):
//   effects   "+10 % satiety · −5 % health · +3 bottles", joined by " · "; a subscription or an
//             income says what comes every day or month ("every day: +5 % health · −100 ₽")
//   needs     "✓ numbers|✗ sneakers": each requirement with a mark that says met or not
// The price stays the entry's own text. The magic shop's wonders say what their purchase does:
// the fated age told, the thefts' odds of a fine once the amulet is worn (worked out by the arrest
// check itself), the fated age gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "shops/JobController.h"

namespace game {

class BusinessController;
class GameController;
class GovernmentController;
class HealthController;
class JobController;
class MagicShopController;
class MealDrinksController;
class StudyController;
class ThePropertyController;
class TransportController;

class ItemFacts : public platform::Component {
 public:
  GameController* gameController = nullptr;
  MealDrinksController* mealDrinksController = nullptr;
  HealthController* healthController = nullptr;
  JobController* jobController = nullptr;
  StudyController* studyController = nullptr;
  ThePropertyController* thePropertyController = nullptr;
  TransportController* transportController = nullptr;
  BusinessController* businessController = nullptr;
  GovernmentController* governmentController = nullptr;
  MagicShopController* magicShopController = nullptr;

  template <class V>
  void visit(V& v) {
    v("gameController", gameController);
    v("mealDrinksController", mealDrinksController);
    v("healthController", healthController);
    v("jobController", jobController);
    v("studyController", studyController);
    v("thePropertyController", thePropertyController);
    v("transportController", transportController);
    v("businessController", businessController);
    v("governmentController", governmentController);
    v("magicShopController", magicShopController);
  }
  template <class V>
  static void operations(V&) {}

  void Update() override;

  // A vital amount (a fill fraction) as the bars show it: "+10 %", a range "−5–10 %".
  static std::string Percent(bool plus, float from, float to);
  // A whole amount or range with its unit: "+35 ₽", "−60–120 ₽".
  static std::string Amount(bool plus, int64_t from, int64_t to, const std::string& unit);

 private:
  // Every possession test the facts read, met or not, one bit each: the facts are written anew
  // only when one of them changed (a subscription bought changes its daily charge too).
  uint64_t Tests() const;
  void Write() const;

  struct TestsKey {
    uint64_t possessions = 0, jobsPossessions = 0;
    int32_t respect = 0;
    uint64_t sets = 0;
    bool operator==(const TestsKey&) const = default;
  };
  TestsKey key_;
  bool written_ = false;
  uint64_t tests_ = 0;
  // The jobs' needs, by row, as of FieldSetsByPath() == codesSets_.
  mutable std::vector<JobController::Codes> codes_;
  mutable uint64_t codesSets_ = 0;
};

}  // namespace game
