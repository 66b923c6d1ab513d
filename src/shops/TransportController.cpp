/*
 * Sells vehicles against possessions: BuyBtton looks up the entry, checks the roubles, then
 * settles it against each need in kNeeds that the entry switches on. What it grants are flags on
 * ThingsController, and the same flags drive the bought marks that Update keeps fresh. The needs
 * are met in other shops, since the study panel grants the driving licence and the property shop
 * the tent and the cottage.
 */
#include "shops/TransportController.h"

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

namespace {

// LadaCar and MayBachCar are also what the study panel's needs test, so granting a car here meets
// a requirement there.
const FlagPairs<ItemTransport> kGrants = {
    {&ThingsController::Sneakers, &ItemTransport::sneakers},
    {&ThingsController::Bike, &ItemTransport::bike},
    {&ThingsController::LadaCar, &ItemTransport::ladaCar},
    {&ThingsController::MayBachCar, &ItemTransport::mayBachCar},
    {&ThingsController::Helicopter, &ItemTransport::helicopter},
    {&ThingsController::Yacht, &ItemTransport::yacht},
};

// Table order is the order of testing, and it decides which message comes last: an entry asking
// for a licence and a cottage, with only the licence held, is settled on the licence first and
// then meets the BuyCottage refusal.
const ShopNeed<ItemTransport> kNeeds[] = {
    {&ThingsController::Tent, &ItemTransport::buyTent, "Screen.Need.home.2",
     &GameController::BuyTent},
    {&ThingsController::DriverLicense, &ItemTransport::buyDriverLicense, "Screen.Need.education.6",
     &GameController::BuyDriverLicense},
    {&ThingsController::Cottage, &ItemTransport::buyCottage, "Screen.Need.home.4",
     &GameController::BuyCottage},
};

}  // namespace

// The span points at a table with static lifetime, so a caller may keep it and owns nothing.
std::span<const ShopNeed<ItemTransport>> TransportController::Needs() { return kNeeds; }

template <class V>
void TransportController::visit(V& v) {
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("thingsController", thingsController);
  v("shopTransport", shopTransport);
  v("shopTransportItem", shopTransportItem);
  v("shopTransportItemPrice", shopTransportItemPrice);
  v("shopBttns", shopBttns);
}

template <class V>
void TransportController::operations(V& v) {
  v("updateCosts", &TransportController::updateCosts);
  v("ifTrue", &TransportController::ifTrue);
  v("PurchasedTrue", &TransportController::PurchasedTrue);
  v("PurchasedFalse", &TransportController::PurchasedFalse);
  v("BuyBtton", &TransportController::BuyBtton);
}

STREETLIFE_COMPONENT(TransportController)

void TransportController::Update() {
  // The shop object is a temporary built for this one call, so the state carried from frame to
  // frame has to live in frame_.
  CatalogueShop(gameController, statusBox, thingsController)
      .KeepRefreshed(frame_, *this, shopTransport, shopBttns, shopTransportItemPrice, kGrants,
                     &ItemTransport::shopPropertyIsBuy, &ItemTransport::shopPropertyIsBuyText);
}

void TransportController::updateCosts() {
  CatalogueShop::RefreshPrices(shopTransport, shopTransportItemPrice);
}

void TransportController::ifTrue() {
  CatalogueShop(gameController, statusBox, thingsController)
      .RefreshMarks(
          shopTransport, kGrants, [this](int32_t i) { PurchasedTrue(i); },
          [this](int32_t i) { PurchasedFalse(i); });
}

// The index picks the entry and is passed on with the button and price lists, so the three lists
// must keep one order. Without a gameController the mark gets an empty text instead of a null
// dereference.
void TransportController::PurchasedTrue(int32_t i) {
  const ItemTransport* e =
      CatalogueShop::Entry(services(), shopTransport, i, "TransportController.PurchasedTrue");
  if (!e) return;
  CatalogueShop::ShowBought(shopBttns, shopTransportItemPrice, i, e->shopPropertyIsBuy,
                            e->shopPropertyIsBuyText,
                            gameController ? gameController->isBought : "");
}

void TransportController::PurchasedFalse(int32_t i) {
  const ItemTransport* e =
      CatalogueShop::Entry(services(), shopTransport, i, "TransportController.PurchasedFalse");
  if (!e) return;
  CatalogueShop::ShowForSale(shopBttns, shopTransportItemPrice, i, e->shopPropertyIsBuy);
}

void TransportController::BuyBtton(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  const ItemTransport* e =
      CatalogueShop::Entry(services(), shopTransport, index, "TransportController.BuyBtton");
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  // Roubles are checked once, ahead of the requirements, so a hero short of both money and a
  // needed possession does not get as far as the refusal texts below.
  if (!shop.CanPayRoubles(cost)) return;
  // Each requirement the entry names is its own block: an entry naming two is paid once per
  // requirement that holds, and a later refusal replaces an earlier payment message. An entry
  // naming none is not for sale.
  for (const ShopNeed<ItemTransport>& need : kNeeds)
    if (e->*need.entrySwitch)
      shop.Settle(*e, cost, kGrants, {shop.Owns(need.possession), gameController->*need.refusal});
}

}  // namespace game
