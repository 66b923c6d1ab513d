// The meal and drinks panel: food and drink bought for roubles, a secret drink and a bar bought
// once for dollars that then work at the end of every day, and food stolen at a risk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"
#include "shops/Specifications.h"

namespace game {

class GameController;
class ThingsController;

// One entry of the meal and drinks catalogue. Position 10 is the secret drink and 11 the bar: the
// daily upkeep addresses them there.
struct Item : ItemEffects {
  std::string name;
  bool SecretDrinks = false;
  bool buyBar = false;
  int32_t cost = 0;
  std::string costText;
  std::string costTextEN;
  bool ifPriceDollar = false;
  int32_t costDollar = 0;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("SecretDrinks", SecretDrinks);
    v("buyBar", buyBar);
    v("cost", cost);
    v("costText", costText);
    v("costTextEN", costTextEN);
    v("ifPriceDollar", ifPriceDollar);
    v("costDollar", costDollar);
    visitEffects(v);
  }
};

class MealDrinksController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  ThingsController* thingsController = nullptr;
  platform::Object* statusBox = nullptr;
  Specifications* specifications = nullptr;
  std::vector<Item> shopMealDrinks;
  std::vector<platform::Object*> shopMDItemsText;
  std::vector<platform::Object*> shopMDItemsPrice;
  std::vector<platform::Object*> shopBttns;
  platform::Object* secretDrinksObject = nullptr;
  platform::Object* secretDrinks = nullptr;
  platform::Object* buyBarObject = nullptr;
  platform::Object* buyBarText = nullptr;
  bool isSecretDrinkPurchased = false;
  bool isBarPurchased = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Start() override;
  void Update() override;

  void updateCosts();
  void ifTrue();
  void PurchasedTrueSecretDrink(int32_t i);
  void PurchasedFalseSecretDrink(int32_t i);
  void PurchasedTrueBuyBar(int32_t i);
  void PurchasedFalseBuyBar(int32_t i);

  void BuyBttn(int32_t index);
  void StoleEat(int32_t index);
  // The panel's steal control: the theft, then, if it happened, the arrest check for the same
  // entry and the cool-down of the steal button.
  void StoleEatAndArrest(int32_t index);

  // The daily upkeep, called at the end of every day with 10 and 11.
  void BuySecretDrink(int32_t index);
  void BuyBar(int32_t index);

 private:
  // StoleEat; true when the theft happened.
  bool Steal(int32_t index);
  // The prices and bought marks, written again only when what they show may have changed.
  platform::KeptStep<uint64_t, std::string, bool, bool> frame_;  // CatalogueShop's, by language
};

}  // namespace game
