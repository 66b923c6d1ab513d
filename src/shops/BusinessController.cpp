/*
 * Sells the businesses of the panel and pays out what they earn. A purchase sets two things: the
 * possession flag in ThingsController, which the bought marks are drawn from, and an income switch
 * in this component, which PayIncome tests. Start rebuilds the switches from the possession flags,
 * so the two agree after a restart. BuyBtton handles the plain businesses, while the two
 * letting-out handlers share LetOut, which also asks for premises. Update keeps prices and marks
 * current through CatalogueShop, which calls back into updateCosts and ifTrue.
 */
#include "shops/BusinessController.h"

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "platform/DebugLog.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

namespace {

// Serves both Update, which watches these possessions for changes, and ifTrue, which draws the
// marks from them, so a flag that is drawn is also watched. The order fixes the bits of
// CatalogueShop::Owned: with only OldBomj and PassFlat set, bits 0 and 2 give 5. At namespace
// scope the list's backing array lives as long as the list, so passing copies of it is valid.
const FlagPairs<ItemBusiness> kMarks = {
    {&ThingsController::OldBomj, &ItemBusiness::OlderBomj},
    {&ThingsController::BottleCollect, &ItemBusiness::BottleCollect},
    {&ThingsController::PassFlat, &ItemBusiness::PassFlat},
    {&ThingsController::CreateBand, &ItemBusiness::CreateBand},
    {&ThingsController::PassOffice, &ItemBusiness::PassOffice},
    {&ThingsController::CreateStartUP, &ItemBusiness::CreateStartup},
};

// A business, its possession flag and its income switch.
struct Income {
  // The members are pointers to members, applied to an entry, the registry and this component in
  // turn; one loop can then serve every business.
  bool ItemBusiness::*grant;
  bool ThingsController::*possession;
  bool BusinessController::*incomeSwitch;
};

// What the plain purchase confers, in its order; letting out premises has handlers of its own.
const Income kPlainPurchases[] = {
    {&ItemBusiness::OlderBomj, &ThingsController::OldBomj,
     &BusinessController::isOlderBomjPurchased},
    {&ItemBusiness::BottleCollect, &ThingsController::BottleCollect,
     &BusinessController::isBottleCollectPurchased},
    {&ItemBusiness::CreateBand, &ThingsController::CreateBand,
     &BusinessController::isCreateBandPurchased},
    {&ItemBusiness::CreateStartup, &ThingsController::CreateStartUP,
     &BusinessController::isCreateStartupPurchased},
};

// Adds the two letting-out businesses to the plain ones, because Start must restore them too. They
// stay out of kPlainPurchases so that BuyBtton can't confer them without the premises test. A new
// business needs a row here, or its income stops after a restart.
const Income kAllIncomes[] = {
    {&ItemBusiness::OlderBomj, &ThingsController::OldBomj,
     &BusinessController::isOlderBomjPurchased},
    {&ItemBusiness::BottleCollect, &ThingsController::BottleCollect,
     &BusinessController::isBottleCollectPurchased},
    {&ItemBusiness::PassFlat, &ThingsController::PassFlat,
     &BusinessController::isPassFlatPurchased},
    {&ItemBusiness::CreateBand, &ThingsController::CreateBand,
     &BusinessController::isCreateBandPurchased},
    {&ItemBusiness::PassOffice, &ThingsController::PassOffice,
     &BusinessController::isPassOfficePurchased},
    {&ItemBusiness::CreateStartup, &ThingsController::CreateStartUP,
     &BusinessController::isCreateStartupPurchased},
};

}  // namespace

template <class V>
void BusinessController::visit(V& v) {
  v("gameController", gameController);
  v("thingsController", thingsController);
  v("statusBox", statusBox);
  v("shopBusiness", shopBusiness);
  v("shopBusinessItem", shopBusinessItem);
  v("shopBusinessItemPrice", shopBusinessItemPrice);
  v("shopBttns", shopBttns);
  v("isOlderBomjPurchased", isOlderBomjPurchased);
  v("isBottleCollectPurchased", isBottleCollectPurchased);
  v("isPassFlatPurchased", isPassFlatPurchased);
  v("isCreateBandPurchased", isCreateBandPurchased);
  v("isPassOfficePurchased", isPassOfficePurchased);
  v("isCreateStartupPurchased", isCreateStartupPurchased);
}

template <class V>
void BusinessController::operations(V& v) {
  v("updateCosts", &BusinessController::updateCosts);
  v("ifTrue", &BusinessController::ifTrue);
  v("PurchasedTrue", &BusinessController::PurchasedTrue);
  v("PurchasedFalse", &BusinessController::PurchasedFalse);
  v("BuyBtton", &BusinessController::BuyBtton);
  v("BuyBttonFlat", &BusinessController::BuyBttonFlat);
  v("BuyBttonOffice", &BusinessController::BuyBttonOffice);
  v("BuyOlderBomj", &BusinessController::BuyOlderBomj);
  v("BuyCollectBottle", &BusinessController::BuyCollectBottle);
  v("BuyPassFlat", &BusinessController::BuyPassFlat);
  v("BuyCreateBand", &BusinessController::BuyCreateBand);
  v("BuyPassOffice", &BusinessController::BuyPassOffice);
  v("BuyCreateStartUP", &BusinessController::BuyCreateStartUP);
}

STREETLIFE_COMPONENT(BusinessController)

void BusinessController::Start() {
  // The switches are not saved but the businesses are: a business restored from the save must go
  // on paying, or the player would lose what he bought at every restart. The save is read when
  // the game state is created, before any component's first frame.
  if (!thingsController) return;
  // Only turns switches on. A possession that is not set leaves its switch as it was.
  for (const Income& income : kAllIncomes)
    if (thingsController->*income.possession) this->*income.incomeSwitch = true;
}

// The shop object is a temporary built from the current references; what must last between frames
// is held in frame_. The same possessions and bought text as last time, with the widgets
// untouched, mean no rewriting.
void BusinessController::Update() {
  CatalogueShop(gameController, statusBox, thingsController)
      .KeepRefreshed(frame_, *this, shopBusiness, shopBttns, shopBusinessItemPrice, kMarks,
                     &ItemBusiness::shopBusinessIsBuy, &ItemBusiness::shopBusinessIsBuyText);
}

void BusinessController::updateCosts() {
  CatalogueShop::RefreshPrices(shopBusiness, shopBusinessItemPrice);
}

// Goes through the pairs, not the entries, so an entry without a switch from kMarks keeps whatever
// its widgets show. Without a registry no mark changes.
void BusinessController::ifTrue() {
  CatalogueShop(gameController, statusBox, thingsController)
      .RefreshMarks(
          shopBusiness, kMarks, [this](int32_t i) { PurchasedTrue(i); },
          [this](int32_t i) { PurchasedFalse(i); });
}

// Reached from ifTrue, from the purchase handlers and by name as an operation, so the index is
// checked here again. An index outside the catalogue is logged and changes no widget.
void BusinessController::PurchasedTrue(int32_t i) {
  const ItemBusiness* e =
      CatalogueShop::Entry(services(), shopBusiness, i, "BusinessController.PurchasedTrue");
  if (!e) return;
  CatalogueShop::ShowBought(shopBttns, shopBusinessItemPrice, i, e->shopBusinessIsBuy,
                            e->shopBusinessIsBuyText,
                            gameController ? gameController->isBought : "");
}

void BusinessController::PurchasedFalse(int32_t i) {
  const ItemBusiness* e =
      CatalogueShop::Entry(services(), shopBusiness, i, "BusinessController.PurchasedFalse");
  if (!e) return;
  CatalogueShop::ShowForSale(shopBttns, shopBusinessItemPrice, i, e->shopBusinessIsBuy);
}

// Follows the order of tests set out in CatalogueShop.h, but pays and grants by hand instead of
// calling Settle, since each grant must also turn on an income switch.
void BusinessController::BuyBtton(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  const ItemBusiness* e =
      CatalogueShop::Entry(services(), shopBusiness, index, "BusinessController.BuyBtton");
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  // Funds come first, so a player short of money gets that message even for an entry this handler
  // would refuse. A negative price usually passes this test, hence the check after it: taking a
  // cost of -50 would add 50 roubles.
  if (!shop.CanPayRoubles(cost)) return;
  // Letting out premises has its own handlers, which check the premises first.
  if (cost < 0 || e->PassFlat || e->PassOffice) return;
  shop.TakeRoubles(cost);
  // Does not stop at the first match: an entry with several grant switches starts every one of
  // those incomes for the single price.
  for (const Income& income : kPlainPurchases) {
    if (!(e->*income.grant)) continue;
    this->*income.incomeSwitch = true;
    if (thingsController) thingsController->*income.possession = true;
  }
  shop.Show(CatalogueShop::Charge(cost, gameController->CurrencyRUB));
  // Marks the entry within this call, so its button stops responding without waiting for the next
  // refresh.
  PurchasedTrue(index);
}

// The null premises make HasPremises accept a flat that is bought or rented. The empty refusal
// used without a gameController is never shown, because LetOut ends at ready() first.
void BusinessController::BuyBttonFlat(int32_t index) {
  LetOut(index, "BusinessController.BuyBttonFlat", nullptr,
         gameController ? gameController->NeedFlat : "", &ItemBusiness::PassFlat,
         &ThingsController::PassFlat, &BusinessController::isPassFlatPurchased);
}

// Names Office as the premises, so only that flag counts; unlike the flat, there is no rented
// alternative.
void BusinessController::BuyBttonOffice(int32_t index) {
  LetOut(index, "BusinessController.BuyBttonOffice", &ThingsController::Office,
         gameController ? gameController->BuyOffice : "", &ItemBusiness::PassOffice,
         &ThingsController::PassOffice, &BusinessController::isPassOfficePurchased);
}

// `premises` null stands for the flat, which may be bought or rented.
bool BusinessController::HasPremises(const ThingsController& things,
                                     bool ThingsController::*premises) {
  return premises ? things.*premises : things.Flat || things.FlatRent;
}

// The member pointers say which premises are needed, which entry switch must be set and which two
// flags the purchase turns on. Refusals come in a fixed order: funds with their message, then
// premises with `refusal`, then a negative price or a wrong entry with no message at all.
void BusinessController::LetOut(int32_t index, const char* where, bool ThingsController::*premises,
                                const std::string& refusal, bool ItemBusiness::*grant,
                                bool ThingsController::*possession,
                                bool BusinessController::*incomeSwitch) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  const ItemBusiness* e = CatalogueShop::Entry(services(), shopBusiness, index, where);
  if (!e || !shop.ready()) return;
  const int32_t cost = e->cost;
  if (!shop.CanPayRoubles(cost)) return;
  // A missing registry counts as having no premises and gets the same refusal.
  if (!thingsController || !HasPremises(*thingsController, premises)) {
    shop.Show(refusal);
    return;
  }
  if (cost < 0 || !(e->*grant)) return;
  // Paid without a word: the premises change hands quietly.
  shop.TakeRoubles(cost);
  // The switch makes PayIncome pay from now on; the possession flag below lets Start turn it on
  // again after a restart.
  this->*incomeSwitch = true;
  if (thingsController) thingsController->*possession = true;
  PurchasedTrue(index);
}

// Pays one entry's income once per call; how often that happens is up to the caller. `bottles`
// chooses both the balance and the entry's field: true adds `bottle` to BottlesValue, false adds
// `money` to MoneyValue.
void BusinessController::PayIncome(int32_t index, const char* where, bool ItemBusiness::*grant,
                                   bool BusinessController::*incomeSwitch, bool bottles,
                                   const char* logLine) {
  if (!gameController) return;
  const ItemBusiness* e = CatalogueShop::Entry(services(), shopBusiness, index, where);
  // The grant test ties the position to the business: if the entry at the caller's index lacks the
  // expected switch, nothing is paid, even when the income is on.
  if (!e || !(e->*grant) || !(this->*incomeSwitch)) return;
  if (bottles)
    CatalogueShop::Add(gameController->BottlesValue, e->bottle);
  else
    CatalogueShop::Add(gameController->MoneyValue, e->money);
  // Reached only after a payment, so the line is absent from the log when the income is off.
  services().Log(logLine);
}

// Takes no price, whatever the name suggests: this and the five operations below collect income,
// and buying is done by the BuyBtton handlers. The switch passed must be the one kAllIncomes pairs
// with the same grant, or a restored business would not pay.
void BusinessController::BuyOlderBomj(int32_t index) {
  PayIncome(index, "BusinessController.BuyOlderBomj", &ItemBusiness::OlderBomj,
            &BusinessController::isOlderBomjPurchased, true, "Старший бомж is Active");
}

void BusinessController::BuyCollectBottle(int32_t index) {
  PayIncome(index, "BusinessController.BuyCollectBottle", &ItemBusiness::BottleCollect,
            &BusinessController::isBottleCollectPurchased, true, "Сбор бутылок is Active");
}

void BusinessController::BuyPassFlat(int32_t index) {
  PayIncome(index, "BusinessController.BuyPassFlat", &ItemBusiness::PassFlat,
            &BusinessController::isPassFlatPurchased, false, "Сдать квартиру is Active");
}

void BusinessController::BuyCreateBand(int32_t index) {
  PayIncome(index, "BusinessController.BuyCreateBand", &ItemBusiness::CreateBand,
            &BusinessController::isCreateBandPurchased, false, "Создать банду is Active");
}

void BusinessController::BuyPassOffice(int32_t index) {
  PayIncome(index, "BusinessController.BuyPassOffice", &ItemBusiness::PassOffice,
            &BusinessController::isPassOfficePurchased, false, "Сдать офис is Active");
}

void BusinessController::BuyCreateStartUP(int32_t index) {
  PayIncome(index, "BusinessController.BuyCreateStartUP", &ItemBusiness::CreateStartup,
            &BusinessController::isCreateStartupPurchased, false, "Создать стартап is Active");
}

}  // namespace game
