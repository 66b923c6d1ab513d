/*
 * Sells the entries of shopStudy in two ways: BuyBtton hands over possessions kept as flags on
 * ThingsController, while BuyBttonRespect sells repeatable courses that cost a quarter-day and add
 * respect. Both fetch the entry through CatalogueShop::Entry, then check ready() and the roubles
 * before charging. Update keeps prices and bought marks in step, with frame_ as the memory between
 * frames. The car flags tested here are the ones the transport shop sets, and that shop asks in
 * turn for the driving licence granted here.
 */
#include "shops/StudyController.h"

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

namespace {

// Used both to hand over a purchase and to refresh its mark, so a possession has to be listed here
// for either to work. Pairs go by member, not by position in shopStudy.
const FlagPairs<ItemStudy> kGrants = {
    {&ThingsController::Nums, &ItemStudy::nums},
    {&ThingsController::School, &ItemStudy::school},
    {&ThingsController::PTY, &ItemStudy::PTY},
    {&ThingsController::MGY, &ItemStudy::MGY},
    {&ThingsController::Ocsford, &ItemStudy::Ocsford},
    {&ThingsController::DriverLicense, &ItemStudy::driverLicense},
};

const ShopNeed<ItemStudy> kNeeds[] = {
    {&ThingsController::LadaCar, &ItemStudy::buyLADA, "Screen.Need.transport.3",
     &GameController::BuyCar},
    {&ThingsController::MayBachCar, &ItemStudy::buyMaybach, "Screen.Need.transport.4",
     &GameController::BuyMayBach},
};

}  // namespace

std::span<const ShopNeed<ItemStudy>> StudyController::Needs() { return kNeeds; }

template <class V>
void StudyController::visit(V& v) {
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("thingsController", thingsController);
  v("shopStudy", shopStudy);
  v("shopStudyItem", shopStudyItem);
  v("shopStudyItemPrice", shopStudyItemPrice);
  v("shopBttns", shopBttns);
}

// Like visit, this template is defined in the source file, so other source files cannot
// instantiate it; the component macro follows both bodies.
template <class V>
void StudyController::operations(V& v) {
  v("updateCosts", &StudyController::updateCosts);
  v("ifTrue", &StudyController::ifTrue);
  v("PurchasedTrue", &StudyController::PurchasedTrue);
  v("PurchasedFalse", &StudyController::PurchasedFalse);
  v("BuyBtton", &StudyController::BuyBtton);
  v("BuyBttonRespect", &StudyController::BuyBttonRespect);
}

STREETLIFE_COMPONENT(StudyController)

void StudyController::Update() {
  CatalogueShop(gameController, statusBox, thingsController)
      .KeepRefreshed(frame_, *this, shopStudy, shopBttns, shopStudyItemPrice, kGrants,
                     &ItemStudy::shopPropertyIsBuy, &ItemStudy::shopPropertyIsBuyText);
}

void StudyController::updateCosts() { CatalogueShop::RefreshPrices(shopStudy, shopStudyItemPrice); }

void StudyController::ifTrue() {
  CatalogueShop(gameController, statusBox, thingsController)
      .RefreshMarks(
          shopStudy, kGrants, [this](int32_t i) { PurchasedTrue(i); },
          [this](int32_t i) { PurchasedFalse(i); });
}

void StudyController::PurchasedTrue(int32_t i) {
  const ItemStudy* e =
      CatalogueShop::Entry(services(), shopStudy, i, "StudyController.PurchasedTrue");
  if (!e) return;
  CatalogueShop::ShowBought(shopBttns, shopStudyItemPrice, i, e->shopPropertyIsBuy,
                            e->shopPropertyIsBuyText,
                            gameController ? gameController->isBought : "");
}

void StudyController::PurchasedFalse(int32_t i) {
  const ItemStudy* e =
      CatalogueShop::Entry(services(), shopStudy, i, "StudyController.PurchasedFalse");
  if (!e) return;
  CatalogueShop::ShowForSale(shopBttns, shopStudyItemPrice, i, e->shopPropertyIsBuy);
}

void StudyController::BuyBtton(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  const ItemStudy* e =
      CatalogueShop::Entry(services(), shopStudy, index, "StudyController.BuyBtton");
  // ready() has to pass before the loop, which reads the refusal text through gameController with
  // no null test of its own.
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  if (!shop.CanPayRoubles(cost)) return;
  // Each car an entry asks for is its own block, paid once per requirement that holds; an entry
  // that asks for no car is sold for the money alone (and a negative price refuses in silence).
  bool asks = false;
  for (const ShopNeed<ItemStudy>& need : kNeeds) {
    // For an entry with buyLADA set and buyMaybach clear, the loop settles once, on LadaCar, and
    // asks turns true, so the sale without a requirement below is skipped.
    if (!(e->*need.entrySwitch)) continue;
    asks = true;
    shop.Settle(*e, cost, kGrants, {shop.Owns(need.possession), gameController->*need.refusal});
  }
  if (!asks) shop.Settle(*e, cost, kGrants);
}

void StudyController::BuyBttonRespect(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  const ItemStudy* e =
      CatalogueShop::Entry(services(), shopStudy, index, "StudyController.BuyBttonRespect");
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  // Both amounts are copied before DayLive runs, so the charge, the message and the respect use
  // the values read here. No possession flag is set, which leaves the course open to be bought
  // again.
  const int32_t respect = e->respect;
  if (!shop.CanPayRoubles(cost)) return;
  // The quarter-day passes first, so the day's upkeep is charged before the course is.
  gameController->DayLive(1);
  shop.TakeRoubles(cost);
  CatalogueShop::Add(gameController->RespectValue, respect);
  shop.Show(CatalogueShop::Charge(cost, gameController->CurrencyRUB));
}

}  // namespace game
