/*
 * Runs the health panel's sales, daily fees, runs and thefts over one catalogue, shopHealth.
 * BuyBttn hands an entry to SellConsumable, which raises the purchased flag here and the matching
 * possession in ThingsController. BuyGym and BuyPersonTrainer charge only while that flag is up,
 * so Start has to restore the flags from the possessions before a day is charged. Prices and marks
 * are redrawn from Update, apart from the purchases. Thefts go through Steal, whose result decides
 * whether an arrest check follows.
 */
#include "shops/HealthController.h"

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
void HealthController::visit(V& v) {
  v("gameController", gameController);
  v("statusBox", statusBox);
  v("specifications", specifications);
  v("thingsController", thingsController);
  v("shopHealth", shopHealth);
  v("shopHealthItemsText", shopHealthItemsText);
  v("shopHealthItemsPrice", shopHealthItemsPrice);
  v("shopBttns", shopBttns);
  v("GymObject", GymObject);
  v("GymText", GymText);
  v("PersonTrainerObject", PersonTrainerObject);
  v("PersonTrainerText", PersonTrainerText);
  v("isGymPurchased", isGymPurchased);
  v("isPersonTrainerPurchased", isPersonTrainerPurchased);
}

// Button bindings refer to an operation by its string, so the string has to stay as it is even if
// the method behind it is renamed. Steal and Subscription are internal steps and are not offered
// here.
template <class V>
void HealthController::operations(V& v) {
  v("updateCosts", &HealthController::updateCosts);
  v("ifTrue", &HealthController::ifTrue);
  v("PurchasedTrueGym", &HealthController::PurchasedTrueGym);
  v("PurchasedFalseGym", &HealthController::PurchasedFalseGym);
  v("PurchasedTruePersonTrainer", &HealthController::PurchasedTruePersonTrainer);
  v("PurchasedFalsePersonTrainer", &HealthController::PurchasedFalsePersonTrainer);
  v("BuyBttn", &HealthController::BuyBttn);
  v("BuyRunDistance", &HealthController::BuyRunDistance);
  v("StoleMedicine", &HealthController::StoleMedicine);
  v("StoleMedicineAndArrest", &HealthController::StoleMedicineAndArrest);
  v("BuyGym", &HealthController::BuyGym);
  v("BuyPersonTrainer", &HealthController::BuyPersonTrainer);
}

STREETLIFE_COMPONENT(HealthController)

namespace {

// Each pair ties a possession to the entry switch that stands for it. Update uses the pairs to
// learn what is owned, and ifTrue uses them to find the entries to mark.
const FlagPairs<ItemHealth> kGymPair = {{&ThingsController::Gym, &ItemHealth::buyGym}};
const FlagPairs<ItemHealth> kPersonTrainerPair = {
    {&ThingsController::PersonTrainer, &ItemHealth::buyPersonTrainer}};

}  // namespace

// Flags are only raised here: a possession that is false leaves its flag as it was.
void HealthController::Start() {
  // The fee and the training come back with the saved possession (see MealDrinksController).
  if (thingsController) {
    if (thingsController->Gym) isGymPurchased = true;
    if (thingsController->PersonTrainer) isPersonTrainerPurchased = true;
  }
}

void HealthController::Update() {
  const CatalogueShop shop(gameController, statusBox, thingsController);
  // The four objects listed are the ones the Purchased methods write to besides the buttons and
  // prices. An object added to those methods belongs in this list too.
  shop.KeepRefreshed(frame_, *this, shopBttns, shopHealthItemsPrice,
                     shop.Owned(kGymPair, kPersonTrainerPair),
                     {GymObject, GymText, PersonTrainerObject, PersonTrainerText});
}

void HealthController::updateCosts() {
  // The callback returns a reference, so the fallback text has to outlive the call; a local string
  // inside the callback would dangle.
  static const std::string kNoLanguage = " ";
  CatalogueShop::RefreshPrices(
      shopHealth, shopHealthItemsPrice, [this](const ItemHealth& e) -> const std::string& {
        return CatalogueShop::ByLanguage(services(), e.costText, e.costTextEN, kNoLanguage);
      });
}

void HealthController::ifTrue() {
  CatalogueShop shop(gameController, statusBox, thingsController);
  shop.RefreshMarks(
      shopHealth, kGymPair, [this](int32_t i) { PurchasedTrueGym(i); },
      [this](int32_t i) { PurchasedFalseGym(i); });
  shop.RefreshMarks(
      shopHealth, kPersonTrainerPair, [this](int32_t i) { PurchasedTruePersonTrainer(i); },
      [this](int32_t i) { PurchasedFalsePersonTrainer(i); });
}

// Without a game controller the mark is still shown, with an empty text.
void HealthController::PurchasedTrueGym(int32_t i) {
  CatalogueShop::ShowBought(shopBttns, shopHealthItemsPrice, i, GymObject, GymText,
                            gameController ? gameController->isBought : std::string());
}

void HealthController::PurchasedFalseGym(int32_t i) {
  CatalogueShop::ShowForSale(shopBttns, shopHealthItemsPrice, i, GymObject);
  if (GymText && gameController) GymText->SetText(gameController->isBought);
}

void HealthController::PurchasedTruePersonTrainer(int32_t i) {
  CatalogueShop::ShowBought(shopBttns, shopHealthItemsPrice, i, PersonTrainerObject,
                            PersonTrainerText,
                            gameController ? gameController->isBought : std::string());
}

void HealthController::PurchasedFalsePersonTrainer(int32_t i) {
  CatalogueShop::ShowForSale(shopBttns, shopHealthItemsPrice, i, PersonTrainerObject);
  if (PersonTrainerText && gameController) PersonTrainerText->SetText(gameController->isBought);
}

void HealthController::BuyBttn(int32_t index) {
  CatalogueShop shop(gameController, statusBox, thingsController);
  ItemHealth* e = CatalogueShop::Entry(services(), shopHealth, index, "HealthController.BuyBttn");
  if (!e || !shop.ready()) return;
  // The sale writes straight into the flags whose addresses are passed, and the effect callback
  // carries the index because Specifications looks the entry up by position. A subscription needs
  // more dollars than its price: at a price of 50, a balance of 50 is refused and 51 is enough.
  SellConsumable(shop, *gameController, thingsController, *e,
                 [&](bool isRandom, bool isPlus, methods target) {
                   if (specifications)
                     specifications->chooseHealth(isRandom, isPlus, target, index);
                 },
                 {{&ItemHealth::buyGym, &isGymPurchased, &ThingsController::Gym},
                  {&ItemHealth::buyPersonTrainer, &isPersonTrainerPurchased,
                   &ThingsController::PersonTrainer}});
}

// A run is free and passes no time: it checks for sneakers, applies three effects and reports.
// Entries without isSneakers are ignored silently.
void HealthController::BuyRunDistance(int32_t index) {
  const ItemHealth* e =
      CatalogueShop::Entry(services(), shopHealth, index, "HealthController.BuyRunDistance");
  if (!e || !gameController || !e->isSneakers) return;
  CatalogueShop shop(gameController, statusBox, thingsController);
  if (!shop.Owns(&ThingsController::Sneakers)) {
    shop.Show(gameController->Sneekers);
    return;
  }
  if (specifications) {
    // The leading true asks for a random draw whatever the entry's own random switches say, unlike
    // a purchase, which consults anyRandom.
    specifications->chooseHealth(true, e->HealthPlus, methods::healthbar, index);
    specifications->chooseHealth(true, e->SatietyPlus, methods::satietybar, index);
    specifications->chooseHealth(true, e->MoodPlus, methods::moodbar, index);
  }
  shop.Show(gameController->YouRan);
}

// Returns true only when the theft took place, after all its effects are applied; each refusal
// returns false with the vitals and bottles untouched.
bool HealthController::Steal(int32_t index) {
  ItemHealth* e =
      CatalogueShop::Entry(services(), shopHealth, index, "HealthController.StoleMedicine");
  if (!e || !gameController) return false;
  // The amulet's odds are written into the catalogue entry itself, before the test below reads
  // them, and they remain there after this call.
  if (thingsController && thingsController->Amulet) e->arrest = Specifications::kAmuletOdds;
  // Odds of zero or less mean the entry cannot be stolen; that case and too little respect get the
  // same message.
  if (e->arrest <= 0 || gameController->RespectValue < Specifications::kArrestRespect) {
    CatalogueShop(gameController, statusBox).Show(gameController->RespectHavent + " 100");
    return false;
  }
  // Amounts are fractions of a full bar: health moves between 10 % down and 25 % up, while satiety
  // always loses 15 % and mood 5 %.
  Specifications::AddVital(gameController, methods::healthbar,
                           services().random().Range(-0.1f, 0.25f));
  Specifications::AddVital(gameController, methods::satietybar, -0.15f);
  Specifications::AddVital(gameController, methods::moodbar, -0.05f);
  // The bottle count can fall as well as rise.
  CatalogueShop::Add(gameController->BottlesValue, services().random().Range(-5, 5));
  services().Log("Украл лекарство: " + e->name);
  return true;
}

// Drops the result, so this path has neither an arrest check nor a cool-down.
void HealthController::StoleMedicine(int32_t index) { Steal(index); }

void HealthController::StoleMedicineAndArrest(int32_t index) {
  ArrestButton* cooldown = services().Instance<ArrestButton>();
  // The cool-down counts only when the rule is on and an ArrestButton exists; otherwise it is
  // neither tested nor started here.
  const bool always = gameController && gameController->rules.theftCooldownAlways && cooldown;
  if (always && cooldown->MealDrinksArrestButton) return;  // the cool-down runs
  // A refused theft must stop here, or the hero would face an arrest check and a cool-down for
  // nothing.
  if (!Steal(index)) return;
  if (specifications) specifications->arrestHealth(index);
  // Started after any completed theft, whatever the arrest check did.
  if (always) cooldown->StartMealDrinksCooldown();
}

// Charges one day of a subscription. The kind switch guards against a position that holds some
// other entry, and an unpurchased subscription costs nothing. The fee is the entry's cost in
// roubles; for an entry with ifPriceDollar the sale has replaced that cost with the dollar price,
// so 50 dollars once becomes 50 roubles a day. Satiety changes sign on the way: 0.1 in the entry
// is passed as -0.1.
void HealthController::Subscription(int32_t index, bool ItemHealth::*kind, bool& purchased,
                                    const char* where) {
  const ItemHealth* e = CatalogueShop::Entry(services(), shopHealth, index, where);
  if (!e || !gameController || !(e->*kind) || !purchased) return;
  // Exercise makes one hungry: the entry's satiety is what the day costs.
  CatalogueShop(gameController, statusBox)
      .ChargeSubscription(CatalogueShop::Currency::Roubles, e->cost, e->health, -e->satiety,
                          e->mood);
  services().Log(std::string(where) + ": - " + platform::ToText(e->cost));
}

// The string serves both the entry lookup and the log line, so it names the public operation
// rather than the shared helper.
void HealthController::BuyGym(int32_t index) {
  Subscription(index, &ItemHealth::buyGym, isGymPurchased, "HealthController.BuyGym");
}

void HealthController::BuyPersonTrainer(int32_t index) {
  Subscription(index, &ItemHealth::buyPersonTrainer, isPersonTrainerPurchased,
               "HealthController.BuyPersonTrainer");
}

}  // namespace game
