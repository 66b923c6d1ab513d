// The health panel: medicine and treatment bought for roubles, a gym and a personal trainer
// bought once for dollars that then charge a daily fee, a run for a hero with sneakers, and
// medicine stolen at a risk.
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

// One entry of the health catalogue. Position 6 is the gym and 7 the personal trainer: the daily
// upkeep addresses them there.
struct ItemHealth : ItemEffects {
  std::string name;
  bool isSneakers = false;
  bool buyGym = false;
  bool buyPersonTrainer = false;
  int32_t cost = 0;
  std::string costText;
  std::string costTextEN;
  bool ifPriceDollar = false;
  int32_t costDollar = 0;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("isSneakers", isSneakers);
    v("buyGym", buyGym);
    v("buyPersonTrainer", buyPersonTrainer);
    v("cost", cost);
    v("costText", costText);
    v("costTextEN", costTextEN);
    v("ifPriceDollar", ifPriceDollar);
    v("costDollar", costDollar);
    visitEffects(v);
  }
};

class HealthController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* statusBox = nullptr;
  Specifications* specifications = nullptr;
  ThingsController* thingsController = nullptr;
  std::vector<ItemHealth> shopHealth;
  std::vector<platform::Object*> shopHealthItemsText;
  std::vector<platform::Object*> shopHealthItemsPrice;
  std::vector<platform::Object*> shopBttns;
  platform::Object* GymObject = nullptr;
  platform::Object* GymText = nullptr;
  platform::Object* PersonTrainerObject = nullptr;
  platform::Object* PersonTrainerText = nullptr;
  bool isGymPurchased = false;
  bool isPersonTrainerPurchased = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Start() override;
  void Update() override;

  void updateCosts();
  void ifTrue();
  void PurchasedTrueGym(int32_t i);
  void PurchasedFalseGym(int32_t i);
  void PurchasedTruePersonTrainer(int32_t i);
  void PurchasedFalsePersonTrainer(int32_t i);

  void BuyBttn(int32_t index);
  void BuyRunDistance(int32_t index);
  void StoleMedicine(int32_t index);
  // The panel's steal control: the theft, then, if it happened, the arrest check for the same
  // entry.
  void StoleMedicineAndArrest(int32_t index);

  // The daily upkeep, called at the end of every day with 6 and 7.
  void BuyGym(int32_t index);
  void BuyPersonTrainer(int32_t index);

 private:
  bool Steal(int32_t index);
  void Subscription(int32_t index, bool ItemHealth::*kind, bool& purchased, const char* where);
  // The prices and bought marks, written again only when what they show may have changed.
  platform::KeptStep<uint64_t, std::string, bool, bool> frame_;  // CatalogueShop's, by language
};

}  // namespace game
