/*
 * Shows and sells a three-entry catalogue whose purchases raise flags on ThingsController. Update
 * refreshes the prices and marks through a kept step keyed on those flags, the texts, the fated
 * age and the language; ifTrue turns the flags into marks through PurchasedTrue and
 * PurchasedFalse. BuyBtton charges roubles, marks the entry and raises its flag, which later
 * refreshes read back. Positions matter: BuyBtton picks the effect by index, and the text object
 * of entry 0 also carries the fated age.
 */
#include "shops/MagicShopController.h"

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "frontend/MenuController.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

namespace {

// Each table pairs a possession flag with the entry switch that goes with it. Keeping three tables
// lets ifTrue write the fated age straight after the first refresh.
const FlagPairs<ItemMagic> kFatedAgePair = {
    {&ThingsController::DateToDie, &ItemMagic::DateToDieText}};
const FlagPairs<ItemMagic> kAmuletPair = {{&ThingsController::Amulet, &ItemMagic::AmuletText}};
const FlagPairs<ItemMagic> kEternalLifePair = {
    {&ThingsController::InfiniteLife, &ItemMagic::InfiniteLifeText}};
const std::string kNoText;

}  // namespace

// The visitor knows a field by the string given here, not by its C++ name, and a new field stays
// out of its reach until it is listed.
template <class V>
void MagicShopController::visit(V& v) {
  v("gameController", gameController);
  v("thingsController", thingsController);
  v("statusBox", statusBox);
  v("shopMagic", shopMagic);
  v("shopMagicItem", shopMagicItem);
  v("shopMagicItemPrice", shopMagicItemPrice);
  v("shopBttns", shopBttns);
}

template <class V>
void MagicShopController::operations(V& v) {
  v("updateCosts", &MagicShopController::updateCosts);
  v("ifTrue", &MagicShopController::ifTrue);
  v("PurchasedTrue", &MagicShopController::PurchasedTrue);
  v("PurchasedFalse", &MagicShopController::PurchasedFalse);
  v("BuyBtton", &MagicShopController::BuyBtton);
}

STREETLIFE_COMPONENT(MagicShopController)

void MagicShopController::Update() {
  const CatalogueShop shop(gameController, statusBox, thingsController);
  // The first lambda writes the widgets, the second names them, and the remaining arguments are
  // the values the texts depend on. Anything new that the step displays must join those values and
  // the type list of frame_, or a change to it would not bring a rewrite.
  frame_.Run(
      [this] {
        updateCosts();
        ifTrue();
        // Comes after ifTrue because both write to the same text object, and the later text stays.
        // A dayToDie of 99999999 passes the 1000 limit and replaces the age; 72 leaves it
        // standing.
        if (gameController && gameController->dayToDie >= kImmortalFrom && !shopMagic.empty())
          if (platform::Object* text = shopMagic[0].shopMagicIsBuyText)
            text->SetText(gameController->Immortal);
      },
      [this](auto& keep) {
        CatalogueShop::KeepWidgets(keep, shopMagic, shopBttns, shopMagicItemPrice,
                                   &ItemMagic::shopMagicIsBuy, &ItemMagic::shopMagicIsBuyText);
      },
      shop.Owned(kFatedAgePair, kAmuletPair, kEternalLifePair), shop.BoughtText(),
      gameController ? gameController->Immortal : kNoText,
      gameController ? gameController->dayToDie : 0, ENLang(services()), RULang(services()));
}

void MagicShopController::updateCosts() {
  CatalogueShop::RefreshPrices(shopMagic, shopMagicItemPrice);
}

void MagicShopController::ifTrue() {
  CatalogueShop shop(gameController, statusBox, thingsController);
  auto bought = [this](int32_t i) { PurchasedTrue(i); };
  auto forSale = [this](int32_t i) { PurchasedFalse(i); };
  shop.RefreshMarks(shopMagic, kFatedAgePair, bought, forSale);
  // Has to follow the refresh above: PurchasedTrue hands the general bought text to this same
  // object, and the age must replace it.
  if (shop.Owns(&ThingsController::DateToDie)) WriteFatedAge(" лет");
  shop.RefreshMarks(shopMagic, kAmuletPair, bought, forSale);
  shop.RefreshMarks(shopMagic, kEternalLifePair, bought, forSale);
}

// One index addresses shopMagic, shopBttns and shopMagicItemPrice, so the three lists must keep
// the same order.
void MagicShopController::PurchasedTrue(int32_t i) {
  const ItemMagic* e =
      CatalogueShop::Entry(services(), shopMagic, i, "MagicShopController.PurchasedTrue");
  if (!e) return;
  CatalogueShop::ShowBought(shopBttns, shopMagicItemPrice, i, e->shopMagicIsBuy,
                            e->shopMagicIsBuyText, gameController ? gameController->isBought : "");
}

void MagicShopController::PurchasedFalse(int32_t i) {
  const ItemMagic* e =
      CatalogueShop::Entry(services(), shopMagic, i, "MagicShopController.PurchasedFalse");
  if (!e) return;
  CatalogueShop::ShowForSale(shopBttns, shopMagicItemPrice, i, e->shopMagicIsBuy);
  if (e->shopMagicIsBuyText && gameController)
    e->shopMagicIsBuyText->SetText(gameController->isBought);
}

// Does nothing without the game controller, entry 0 or its text object. The caller supplies the
// Russian ending with its leading space: a dayToDie of 72 and " года" give "Ты умрешь в 72 года".
// The English sentence ignores the ending.
void MagicShopController::WriteFatedAge(const char* russianYears) {
  if (!gameController || shopMagic.empty() || !shopMagic[0].shopMagicIsBuyText) return;
  platform::Object* text = shopMagic[0].shopMagicIsBuyText;
  const std::string age = platform::ToText(gameController->dayToDie);
  if (RULang(services())) text->SetText("Ты умрешь в " + age + russianYears);
  if (ENLang(services())) text->SetText("You will die in the " + age + " years old");
}

void MagicShopController::BuyBtton(int32_t index) {
  // Only the three magic items are sold here.
  if (index < 0 || index > 2) return;
  CatalogueShop shop(gameController, statusBox, thingsController);
  ItemMagic* e = CatalogueShop::Entry(services(), shopMagic, index, "MagicShopController.BuyBtton");
  if (!e || !shop.ready()) return;
  // Whatever can refuse the sale stands before PayRoubles, so a refused purchase changes no flag,
  // no mark and no fated age.
  const int32_t cost = e->cost;
  if (!shop.CanPayRoubles(cost)) return;
  if (cost < 0) return;
  shop.PayRoubles(cost);
  switch (index) {
    case 0:
      // The mark's text is the fated age itself, written below.
      CatalogueShop::ShowBought(shopBttns, shopMagicItemPrice, 0, e->shopMagicIsBuy, nullptr, "");
      if (e->shopMagicIsText) e->shopMagicIsText->SetActive(false);
      WriteFatedAge(" года");
      // The index chose the effect, but the possession is recorded only if the entry's own switch
      // is set too; the other two cases keep the same rule.
      if (e->DateToDieText && thingsController) thingsController->DateToDie = true;
      break;
    case 1:
      CatalogueShop::ShowBought(shopBttns, shopMagicItemPrice, 1, e->shopMagicIsBuy,
                                e->shopMagicIsBuyText, gameController->isBought);
      if (e->AmuletText && thingsController) thingsController->Amulet = true;
      break;
    default:
      // 99999999 lies above kImmortalFrom, and dayToDie is one of the values frame_ compares, so
      // the refresh that follows puts the Immortal text on entry 0.
      gameController->dayToDie = kEternalLife;
      CatalogueShop::ShowBought(shopBttns, shopMagicItemPrice, 2, e->shopMagicIsBuy,
                                e->shopMagicIsBuyText, gameController->isBought);
      if (e->InfiniteLifeText && thingsController) thingsController->InfiniteLife = true;
      break;
  }
}

}  // namespace game
