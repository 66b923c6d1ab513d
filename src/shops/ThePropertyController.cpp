#include "shops/ThePropertyController.h"

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

namespace {

// What the bought marks show: every home, the rented flat included.
const FlagPairs<ItemProperty> kMarks = {
    {&ThingsController::Box, &ItemProperty::box},
    {&ThingsController::Tent, &ItemProperty::tent},
    {&ThingsController::Flat, &ItemProperty::flat},
    {&ThingsController::FlatRent, &ItemProperty::flatRent},
    {&ThingsController::Cottage, &ItemProperty::cottage},
    {&ThingsController::Office, &ItemProperty::office},
};

// What a purchase confers. The rented flat is not among them: it counts as rented only once its
// first month has actually been paid.
const FlagPairs<ItemProperty> kPurchaseGrants = {
    {&ThingsController::Box, &ItemProperty::box},
    {&ThingsController::Tent, &ItemProperty::tent},
    {&ThingsController::Flat, &ItemProperty::flat},
    {&ThingsController::Cottage, &ItemProperty::cottage},
    {&ThingsController::Office, &ItemProperty::office},
};

const FlagPairs<ItemProperty> kRentGrant = {
    {&ThingsController::FlatRent, &ItemProperty::flatRent},
};

// The same words in both languages: the message table has no entry for them.
const char kRespectShort[] = "У тебя не хватает уважения, нужно: ";

}  // namespace

template <class V>
void ThePropertyController::visit(V& v) {
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("thingsController", thingsController);
  v("shopProperty", shopProperty);
  v("shopPropertyItemText", shopPropertyItemText);
  v("shopPropertyItemPrice", shopPropertyItemPrice);
  v("shopBttns", shopBttns);
}

template <class V>
void ThePropertyController::operations(V& v) {
  v("updateCosts", &ThePropertyController::updateCosts);
  v("ifTrue", &ThePropertyController::ifTrue);
  v("PurchasedTrue", &ThePropertyController::PurchasedTrue);
  v("PurchasedFalse", &ThePropertyController::PurchasedFalse);
  v("BuyBtton", &ThePropertyController::BuyBtton);
  v("BuyButtonEveryMonth", &ThePropertyController::BuyButtonEveryMonth);
}

STREETLIFE_COMPONENT(ThePropertyController)

void ThePropertyController::Update() {
  CatalogueShop(gameController, statusBox, thingsController)
      .KeepRefreshed(frame_, *this, shopProperty, shopBttns, shopPropertyItemPrice, kMarks,
                     &ItemProperty::shopPropertyIsBuy, &ItemProperty::shopPropertyIsBuyText);
}

void ThePropertyController::updateCosts() {
  CatalogueShop::RefreshPrices(shopProperty, shopPropertyItemPrice);
}

void ThePropertyController::ifTrue() {
  CatalogueShop(gameController, statusBox, thingsController)
      .RefreshMarks(
          shopProperty, kMarks, [this](int32_t i) { PurchasedTrue(i); },
          [this](int32_t i) { PurchasedFalse(i); });
}

void ThePropertyController::PurchasedTrue(int32_t i) {
  const ItemProperty* e =
      CatalogueShop::Entry(services(), shopProperty, i, "ThePropertyController.PurchasedTrue");
  if (!e) return;
  CatalogueShop::ShowBought(shopBttns, shopPropertyItemPrice, i, e->shopPropertyIsBuy,
                            e->shopPropertyIsBuyText,
                            gameController ? gameController->isBought : "");
}

void ThePropertyController::PurchasedFalse(int32_t i) {
  const ItemProperty* e =
      CatalogueShop::Entry(services(), shopProperty, i, "ThePropertyController.PurchasedFalse");
  if (!e) return;
  CatalogueShop::ShowForSale(shopBttns, shopPropertyItemPrice, i, e->shopPropertyIsBuy);
}

bool ThePropertyController::HasRespectFor(const GameController& game, const ItemProperty& home) {
  return game.RespectValue >= home.respectNeed;
}

void ThePropertyController::BuyBtton(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  const ItemProperty* e =
      CatalogueShop::Entry(services(), shopProperty, index, "ThePropertyController.BuyBtton");
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  const int32_t costDollar = e->costDollar;
  if (!shop.CanPayRoubles(cost)) return;
  if (gameController->rules.purchaseNeedsEveryCurrency && costDollar >= 1 &&
      !shop.CanPayDollars(costDollar))
    return;
  const Requirement respect{HasRespectFor(*gameController, *e),
                            kRespectShort + platform::ToText(e->respectNeed)};
  // The dollar part is charged only for a home actually handed over: a refused purchase (a
  // negative rouble price counts as one) must not cost dollars for nothing.
  if (!shop.Settle(*e, cost, kPurchaseGrants, respect)) return;
  if (costDollar >= 1) shop.PayDollars(costDollar);
}

void ThePropertyController::BuyButtonEveryMonth(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  const ItemProperty* e = CatalogueShop::Entry(services(), shopProperty, index,
                                               "ThePropertyController.BuyButtonEveryMonth");
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  // The rent must leave something over; a month that cannot pay is skipped in silence and the
  // flat stays rented.
  if (gameController->MoneyValue <= cost) return;
  if (cost <= 0 || !e->ifEveryMonth || gameController->RespectValue < e->respectNeed) {
    services().Log("Не хватает Репутации!");
    return;
  }
  shop.PayRoubles(cost);
  services().Log("Снятие денег за аренду квартиры в месяц: " + platform::ToText(cost));
  shop.Grant(*e, kRentGrant);
}

}  // namespace game
