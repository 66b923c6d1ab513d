/*
 * Runs a catalogue of food and drink that can be bought or stolen, with two entries that work as
 * daily subscriptions. BuyBttn passes the sale to SellConsumable, whose effects come back one
 * target at a time through Specifications. A subscription lives in two places: the
 * ThingsController flag, which drives the bought marks, and the controller's own purchased flag,
 * which BuySecretDrink and BuyBar test; Start copies the first into the second. StoleEatAndArrest
 * steals first and runs the arrest check only if the theft took place.
 */
#include "shops/MealDrinksController.h"

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "frontend/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "shops/ArrestButton.h"
#include "shops/CatalogueShop.h"
#include "shops/ConsumableSale.h"

namespace game {

template <class V>
void MealDrinksController::visit(V& v) {
  v("gameController", gameController);
  v("thingsController", thingsController);
  v("statusBox", statusBox);
  v("specifications", specifications);
  v("shopMealDrinks", shopMealDrinks);
  v("shopMDItemsText", shopMDItemsText);
  v("shopMDItemsPrice", shopMDItemsPrice);
  v("shopBttns", shopBttns);
  v("secretDrinksObject", secretDrinksObject);
  v("secretDrinks", secretDrinks);
  v("buyBarObject", buyBarObject);
  v("buyBarText", buyBarText);
  v("isSecretDrinkPurchased", isSecretDrinkPurchased);
  v("isBarPurchased", isBarPurchased);
}

template <class V>
void MealDrinksController::operations(V& v) {
  v("updateCosts", &MealDrinksController::updateCosts);
  v("ifTrue", &MealDrinksController::ifTrue);
  v("PurchasedTrueSecretDrink", &MealDrinksController::PurchasedTrueSecretDrink);
  v("PurchasedFalseSecretDrink", &MealDrinksController::PurchasedFalseSecretDrink);
  v("PurchasedTrueBuyBar", &MealDrinksController::PurchasedTrueBuyBar);
  v("PurchasedFalseBuyBar", &MealDrinksController::PurchasedFalseBuyBar);
  v("BuyBttn", &MealDrinksController::BuyBttn);
  v("StoleEat", &MealDrinksController::StoleEat);
  v("StoleEatAndArrest", &MealDrinksController::StoleEatAndArrest);
  v("BuySecretDrink", &MealDrinksController::BuySecretDrink);
  v("BuyBar", &MealDrinksController::BuyBar);
}

STREETLIFE_COMPONENT(MealDrinksController)

namespace {

// The mark of the secret drink reads the same in both languages.
const char* const kSecretDrinkBought = "Куплено";

// The two subscriptions have separate tables because ifTrue answers each with its own callbacks,
// which write to different mark objects.
const FlagPairs<Item> kSecretDrinkPair = {{&ThingsController::SecrekDrink, &Item::SecretDrinks}};
const FlagPairs<Item> kBarPair = {{&ThingsController::BuyBar, &Item::buyBar}};

// "+ 150" or "- 150": the sign of a credit or a charge, then the size of the amount.
std::string Signed(int32_t amount, const std::string& unit) {
  // Widened before the sign is turned: the lowest int32_t has no positive counterpart in 32 bits.
  // An amount of -150 becomes "- " and 150.
  const int64_t wide = amount;
  return CatalogueShop::Compose(wide < 0 ? "- " : "+ ", wide < 0 ? -wide : wide, unit);
}

// What an evening at the bar brought: "Бар: + 150 руб., + 10 бут.", naming only what changed.
std::string BarMessage(const Item& e, const GameController& game) {
  std::string text, bottles;
  if (RULang(game.services())) {
    text = "Бар";
    bottles = " бут.";
  }
  if (ENLang(game.services())) {
    text = "Bar";
    bottles = " bottles";
  }
  // The colon introduces the first amount and the comma each later one. Bottles alone give "Бар: +
  // 10 бут.", and with both amounts zero no separator is added at all.
  const char* separator = ": ";
  if (e.money != 0) {
    text += separator + Signed(e.money, game.CurrencyRUB);
    separator = ", ";
  }
  if (e.bottles != 0) text += separator + Signed(e.bottles, bottles);
  return text;
}

}  // namespace

void MealDrinksController::Start() {
  // The subscriptions are possessions, saved with the life; their daily upkeep must come back
  // with them, or a reloaded life keeps the bought mark and silently loses what was paid for.
  if (thingsController) {
    // The flags are only raised here, never cleared, so one that is already set stays set even
    // without the possession.
    if (thingsController->SecrekDrink) isSecretDrinkPurchased = true;
    if (thingsController->BuyBar) isBarPurchased = true;
  }
}

void MealDrinksController::Update() {
  const CatalogueShop shop(gameController, statusBox, thingsController);
  // The marks of the secret drink and the bar are fields of the controller, not of their entries,
  // so their four objects are listed by hand beside the button and price lists.
  shop.KeepRefreshed(frame_, *this, shopBttns, shopMDItemsPrice,
                     shop.Owned(kSecretDrinkPair, kBarPair),
                     {secretDrinksObject, secretDrinks, buyBarObject, buyBarText});
}

void MealDrinksController::updateCosts() {
  // The lambda returns a reference, so the string it may hand back has to outlive the lambda's own
  // call; a static does, and needs no capture.
  static const std::string kNoLanguage;
  // The panel shows costText or costTextEN, while charges use numbers such as costDollar. Text and
  // number are separate fields and must be changed together.
  CatalogueShop::RefreshPrices(
      shopMealDrinks, shopMDItemsPrice, [this](const Item& e) -> const std::string& {
        return CatalogueShop::ByLanguage(services(), e.costText, e.costTextEN, kNoLanguage);
      });
}

void MealDrinksController::ifTrue() {
  CatalogueShop shop(gameController, statusBox, thingsController);
  shop.RefreshMarks(
      shopMealDrinks, kSecretDrinkPair, [this](int32_t i) { PurchasedTrueSecretDrink(i); },
      [this](int32_t i) { PurchasedFalseSecretDrink(i); });
  shop.RefreshMarks(
      shopMealDrinks, kBarPair, [this](int32_t i) { PurchasedTrueBuyBar(i); },
      [this](int32_t i) { PurchasedFalseBuyBar(i); });
}

// Here i selects only the button and the price; the mark and its text are the same two objects
// whatever the index.
void MealDrinksController::PurchasedTrueSecretDrink(int32_t i) {
  CatalogueShop::ShowBought(shopBttns, shopMDItemsPrice, i, secretDrinksObject, secretDrinks,
                            kSecretDrinkBought);
}

void MealDrinksController::PurchasedFalseSecretDrink(int32_t i) {
  CatalogueShop::ShowForSale(shopBttns, shopMDItemsPrice, i, secretDrinksObject);
  if (secretDrinks) secretDrinks->SetText(kSecretDrinkBought);
}

// Unlike the secret drink's fixed wording, the bar's text comes from the game controller, and an
// empty string is passed when there is none.
void MealDrinksController::PurchasedTrueBuyBar(int32_t i) {
  CatalogueShop::ShowBought(shopBttns, shopMDItemsPrice, i, buyBarObject, buyBarText,
                            gameController ? gameController->isBought : std::string());
}

void MealDrinksController::PurchasedFalseBuyBar(int32_t i) {
  CatalogueShop::ShowForSale(shopBttns, shopMDItemsPrice, i, buyBarObject);
  if (buyBarText && gameController) buyBarText->SetText(gameController->isBought);
}

void MealDrinksController::BuyBttn(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  Item* e = CatalogueShop::Entry(services(), shopMealDrinks, index, "MealDrinksController.BuyBttn");
  if (!e || !shop.ready()) return;
  // The callback keeps index fixed, so every effect of the sale is read from the entry being sold.
  // Each triple links an entry switch to the flag the daily upkeep tests and to the possession
  // Start restores it from; a new subscription needs all three.
  SellConsumable(shop, *gameController, thingsController, *e,
                 [&](bool isRandom, bool isPlus, methods target) {
                   if (specifications) specifications->choose(isRandom, isPlus, target, index);
                 },
                 {{&Item::SecretDrinks, &isSecretDrinkPurchased, &ThingsController::SecrekDrink},
                  {&Item::buyBar, &isBarPurchased, &ThingsController::BuyBar}});
}

// Shared by both steal operations. True means the theft's effects were applied; false means
// nothing was taken, and StoleEatAndArrest then skips the arrest check.
bool MealDrinksController::Steal(int32_t index) {
  Item* e =
      CatalogueShop::Entry(services(), shopMealDrinks, index, "MealDrinksController.StoleEat");
  if (!e || !gameController) return false;
  // Written into the entry itself because Specifications::arrest later reads the same field: with
  // the amulet, that roll is made against 30.
  if (thingsController && thingsController->Amulet) e->arrest = Specifications::kAmuletOdds;
  // Respect of 100 is enough and 99 is refused. The 100 in the message is written out by hand, so
  // it has to follow kArrestRespect if that changes.
  if (e->arrest <= 0 || gameController->RespectValue < Specifications::kArrestRespect) {
    CatalogueShop(gameController, statusBox).Show(gameController->RespectHavent + " 100");
    return false;
  }
  // Health, satiety and bottles are drawn in separate statements, which fixes the order in which
  // random numbers are used. Joined as arguments of one call, their order would be left to the
  // compiler.
  Specifications::AddVital(gameController, methods::healthbar,
                           -services().random().Range(0.05f, 0.1f));
  Specifications::AddVital(gameController, methods::satietybar,
                           services().random().Range(0.05f, 0.35f));
  Specifications::AddVital(gameController, methods::moodbar, -0.2f);
  // The whole-number draw leaves out its upper bound, so the change runs from -25 to 24 bottles.
  CatalogueShop::Add(gameController->BottlesValue, services().random().Range(-25, 25));
  services().Log("Украл еду: " + e->name);
  return true;
}

void MealDrinksController::StoleEat(int32_t index) { Steal(index); }

void MealDrinksController::StoleEatAndArrest(int32_t index) {
  if (!Steal(index)) return;
  // Must come after Steal, which may have just set the entry's odds. The cool-down below starts
  // whether or not the roll brings a fine.
  if (specifications) specifications->arrest(index);
  if (services().Instance<ArrestButton>())
    services().Instance<ArrestButton>()->StartMealDrinksCooldown();
}

void MealDrinksController::BuySecretDrink(int32_t index) {
  const Item* e = CatalogueShop::Entry(services(), shopMealDrinks, index,
                                       "MealDrinksController.BuySecretDrink");
  // The entry must carry the switch and the subscription must be active, so a call with the
  // position of some other entry charges nothing. BuyBar guards itself in the same way.
  if (!e || !gameController || !e->SecretDrinks || !isSecretDrinkPurchased) return;
  CatalogueShop(gameController, statusBox)
      .ChargeSubscription(CatalogueShop::Currency::Dollars, e->costDollar, e->health, e->satiety,
                          e->mood);
  services().Log("Секретный напиток: - " + platform::ToText(e->costDollar) + "$");
}

void MealDrinksController::BuyBar(int32_t index) {
  const Item* e =
      CatalogueShop::Entry(services(), shopMealDrinks, index, "MealDrinksController.BuyBar");
  if (!e || !gameController || !e->buyBar || !isBarPurchased) return;
  // The entry's amounts go in with the sign they are stored with: money of 150 is a gain and -150
  // a charge. The Plus switches play no part here.
  Specifications::AddVitals(gameController, e->health, e->satiety, e->mood);
  CatalogueShop::Add(gameController->BottlesValue, e->bottles);
  CatalogueShop::Add(gameController->MoneyValue, e->money);
  CatalogueShop(gameController, statusBox).Show(BarMessage(*e, *gameController));
  services().Log("Бар: вечер в баре");
}

}  // namespace game
