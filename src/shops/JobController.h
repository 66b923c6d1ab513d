// The jobs panel: a shift costs health, satiety and mood, pays or costs bottles, roubles and
// dollars within the job's ranges, takes a quarter of a day, and for risky jobs ends with the
// arrest check. Jobs beyond the street need education, transport and a home.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class GameController;
class ThingsController;
class Specifications;

struct JobItem {
  std::string name;
  bool bomjActive = false;
  bool workActive = false;
  float minHealth = 0;
  float maxHealth = 0;
  float minSatiety = 0;
  float maxSatiety = 0;
  float minMood = 0;
  float maxMood = 0;
  bool BottlesPlus = false;
  int32_t minBottle = 0;
  int32_t maxBottle = 0;
  bool MoneyPlus = false;
  int32_t minMoney = 0;
  int32_t maxMoney = 0;
  bool DollarPlus = false;
  int32_t minDollars = 0;
  int32_t maxDollars = 0;
  int32_t arrest = 0;
  int32_t respect = 0;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("bomjActive", bomjActive);
    v("workActive", workActive);
    v("minHealth", minHealth);
    v("maxHealth", maxHealth);
    v("minSatiety", minSatiety);
    v("maxSatiety", maxSatiety);
    v("minMood", minMood);
    v("maxMood", maxMood);
    v("BottlesPlus", BottlesPlus);
    v("minBottle", minBottle);
    v("maxBottle", maxBottle);
    v("MoneyPlus", MoneyPlus);
    v("minMoney", minMoney);
    v("maxMoney", maxMoney);
    v("DollarPlus", DollarPlus);
    v("minDollars", minDollars);
    v("maxDollars", maxDollars);
    v("arrest", arrest);
    v("respect", respect);
  }
};

class JobController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* statusBox = nullptr;
  Specifications* specifications = nullptr;
  ThingsController* thingsController = nullptr;
  std::vector<JobItem> shopJob;
  std::vector<platform::Object*> shopJobItemsText;
  std::vector<platform::Object*> shopBttns;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Update() override;
  void updateCosts();

  // A job open to everybody (bomjActive).
  void BuyBttn(int32_t index);
  // Jobs with fixed requirements of education, transport and home.
  void BuyBttn1(int32_t index);
  void BuyBttn2(int32_t index);
  void BuyBttn3(int32_t index);
  void BuyBttn4(int32_t index);
  void BuyBttn5(int32_t index);
  void BuyBttn6(int32_t index);
  void BuyBttn7(int32_t index);
  void BuyBttn8(int32_t index);
  void BuyBttn9(int32_t index);
  void BuyBttn10(int32_t index);
  void BuyBttn11(int32_t index);
  void BuyBttn12(int32_t index);

  // One shift of job `index`.
  void JobStandart(int32_t index);
  // Explains what job `index` lacks; the codes name the education (1..6), the transport (1..6)
  // and the home (1..5) it needs, anything else none of that kind.
  void TextDraw(int32_t index, int32_t education, int32_t transport, int32_t property);

  // What the numbered job of BuyBttn<number> needs, in TextDraw's codes (all 0 for another
  // number).
  struct Codes {
    int32_t education = 0, transport = 0, property = 0;
  };
  static Codes CodesOf(int32_t number);
  // Each possession the codes name, in the order education, transport, home, with the test the
  // job runs on it: the ladder ("education", "transport", "home") and its rung (the code).
  struct Need {
    const char* ladder = "";
    int32_t rung = 0;
    bool met = false;
  };
  struct Needs {
    Need items[3];
    int count = 0;
    bool met() const {
      for (int i = 0; i < count; ++i)
        if (!items[i].met) return false;
      return true;
    }
  };
  Needs NeedsOf(Codes codes) const;

 private:
  // A numbered job: the shift when its needs are met, else the explanation with its codes.
  void Numbered(int32_t index, int32_t number);
  bool Has(bool ThingsController::*flag) const;
  bool HasFlat() const;
};

}  // namespace game
