// The business panel: six sources of income, each bought once. The first two bring bottles at
// the end of every day, the other four bring roubles at the start of every month; the calendar
// calls the income operations.
//
// Positions are fixed by those calls: 0 an older homeless man, 1 a bottle collection, 2 letting
// out the flat, 3 a gang, 4 letting out the office, 5 a startup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"

namespace game {

class GameController;
class ThingsController;

struct ItemBusiness {
  std::string name;
  int32_t cost = 0;
  std::string costText;
  platform::Object* shopBusinessIsBuy = nullptr;
  platform::Object* shopBusinessIsBuyText = nullptr;
  int32_t money = 0;   // roubles a month (entries 2 to 5)
  int32_t bottle = 0;  // bottles a day (entries 0 and 1)
  bool Flat = false;
  bool Office = false;
  bool OlderBomj = false;
  bool BottleCollect = false;
  bool PassFlat = false;
  bool CreateBand = false;
  bool PassOffice = false;
  bool CreateStartup = false;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("cost", cost);
    v("costText", costText);
    v("shopBusinessIsBuy", shopBusinessIsBuy);
    v("shopBusinessIsBuyText", shopBusinessIsBuyText);
    v("money", money);
    v("bottle", bottle);
    v("Flat", Flat);
    v("Office", Office);
    v("OlderBomj", OlderBomj);
    v("BottleCollect", BottleCollect);
    v("PassFlat", PassFlat);
    v("CreateBand", CreateBand);
    v("PassOffice", PassOffice);
    v("CreateStartup", CreateStartup);
  }
};

class BusinessController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  ThingsController* thingsController = nullptr;
  platform::Object* statusBox = nullptr;
  std::vector<ItemBusiness> shopBusiness;
  std::vector<platform::Object*> shopBusinessItem;
  std::vector<platform::Object*> shopBusinessItemPrice;
  std::vector<platform::Object*> shopBttns;
  // The income switches: an income is paid only while its switch is on.
  bool isOlderBomjPurchased = false;
  bool isBottleCollectPurchased = false;
  bool isPassFlatPurchased = false;
  bool isCreateBandPurchased = false;
  bool isPassOfficePurchased = false;
  bool isCreateStartupPurchased = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Start() override;
  void Update() override;

  void updateCosts();
  void ifTrue();
  void PurchasedTrue(int32_t i);
  void PurchasedFalse(int32_t i);
  // Purchases: the homeless man, the bottle collection, the gang and the startup; letting out
  // the flat; letting out the office.
  void BuyBtton(int32_t index);
  void BuyBttonFlat(int32_t index);
  void BuyBttonOffice(int32_t index);
  // Incomes: daily bottles, then monthly roubles.
  void BuyOlderBomj(int32_t index);
  void BuyCollectBottle(int32_t index);
  void BuyPassFlat(int32_t index);
  void BuyCreateBand(int32_t index);
  void BuyPassOffice(int32_t index);
  void BuyCreateStartUP(int32_t index);

  // The premises letting out needs: `premises`, or with none named a flat, bought or rented.
  static bool HasPremises(const ThingsController& things, bool ThingsController::*premises);

 private:
  void LetOut(int32_t index, const char* where, bool ThingsController::*premises,
              const std::string& refusal, bool ItemBusiness::*grant,
              bool ThingsController::*possession, bool BusinessController::*incomeSwitch);
  void PayIncome(int32_t index, const char* where, bool ItemBusiness::*grant,
                 bool BusinessController::*incomeSwitch, bool bottles, const char* logLine);
  // The prices and bought marks, written again only when what they show may have changed.
  platform::KeptStep<uint64_t, std::string> frame_;  // CatalogueShop::KeptRefresh
};

}  // namespace game
