/*
 * Sells services for dollars and pays each one out in roubles on the spot, with CatalogueShop
 * doing the checks, messages and marks. BuyBtton makes every refusal before it changes anything;
 * then it takes the price, records the month, adds the payout and marks the button. The per-frame
 * step only keeps the price texts current.
 */
#include "shops/GovernmentController.h"

#include "core/GameController.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

template <class V>
void GovernmentController::visit(V& v) {
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("shopGovernment", shopGovernment);
  v("shopGovernmentItem", shopGovernmentItem);
  v("shopGovernmentItemPrice", shopGovernmentItemPrice);
  v("shopBttns", shopBttns);
}

template <class V>
void GovernmentController::operations(V& v) {
  v("updateCosts", &GovernmentController::updateCosts);
  v("BuyBtton", &GovernmentController::BuyBtton);
}

STREETLIFE_COMPONENT(GovernmentController)

// No bought marks to refresh: a service owns nothing, and its mark is set by the purchase.
void GovernmentController::Update() {
  frame_.Run([this] { updateCosts(); }, [this](auto& keep) { keep(shopGovernmentItemPrice); });
}

void GovernmentController::updateCosts() {
  CatalogueShop::RefreshPrices(shopGovernment, shopGovernmentItemPrice);
}

void GovernmentController::BuyBtton(int32_t index) {
  CatalogueShop shop(gameController, statusBox);
  const ItemGovernment* e =
      CatalogueShop::Entry(services(), shopGovernment, index, "GovernmentController.BuyBtton");
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  // One running count, so equal numbers mean the same month of the same year: year 2, month 3
  // gives 27.
  const int32_t month = gameController->_year * 12 + gameController->_month;
  const size_t i = static_cast<size_t>(index);
  if (gameController->rules.governmentOncePerMonth && i < boughtInMonth.size() &&
      boughtInMonth[i] == month) {
    shop.Show(gameController->isBought);
    return;
  }
  if (!shop.CanPayDollars(cost)) return;
  // A negative price sells nothing, even if the dollar check lets it through.
  if (cost < 0) return;
  shop.TakeDollars(cost);
  // Slots are made on demand. Buying index 3 first makes four, and the earlier three hold -1,
  // which no non-negative date produces.
  if (boughtInMonth.size() <= i) boughtInMonth.resize(i + 1, -1);
  boughtInMonth[i] = month;
  CatalogueShop::Add(gameController->MoneyValue, e->money);
  shop.Show(CatalogueShop::Charge(cost, gameController->CurrencyDOLLAR));
  CatalogueShop::ShowBought(shopBttns, shopGovernmentItemPrice, index, e->shopGovernmentIsBuy,
                            e->shopGovernmentIsBuyText, gameController->isBought);
}

}  // namespace game
