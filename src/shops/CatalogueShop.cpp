/*
 * Carries out the steps that the shop panels combine: showing an entry as bought or for sale,
 * testing funds, taking payment, reporting it and moving balances. Payments go through the Take
 * methods into Add, which holds a balance at its type's limits, and messages go through Show to
 * the status box. The object keeps only pointers to the game state, status box and registry, so it
 * is cheap to build for one call.
 */
#include "shops/CatalogueShop.h"

#include "core/StatusBox.h"
#include "frontend/MenuController.h"
#include "shops/Specifications.h"

namespace game {

platform::Object* CatalogueShop::At(const std::vector<platform::Object*>& widgets, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= widgets.size()) return nullptr;
  return widgets[static_cast<size_t>(i)];
}

// The result refers to one of the arguments, so these must outlive its use; a temporary string
// passed here would leave it dangling.
const std::string& CatalogueShop::ByLanguage(const platform::Services& services,
                                             const std::string& russian, const std::string& english,
                                             const std::string& neither) {
  if (ENLang(services)) return english;
  if (RULang(services)) return russian;
  return neither;
}

void CatalogueShop::ShowBought(const std::vector<platform::Object*>& buttons,
                               const std::vector<platform::Object*>& priceTexts, int32_t i,
                               platform::Object* mark, platform::Object* markText,
                               const std::string& text) {
  if (platform::Object* button = At(buttons, i)) button->SetInteractable(false);
  if (platform::Object* price = At(priceTexts, i)) price->SetActive(false);
  if (mark) mark->SetActive(true);
  if (markText) markText->SetText(text);
}

// Leaves the mark's text alone, since the mark is hidden and ShowBought writes the text again
// before it matters.
void CatalogueShop::ShowForSale(const std::vector<platform::Object*>& buttons,
                                const std::vector<platform::Object*>& priceTexts, int32_t i,
                                platform::Object* mark) {
  if (platform::Object* button = At(buttons, i)) button->SetInteractable(true);
  if (platform::Object* price = At(priceTexts, i)) price->SetActive(true);
  if (mark) mark->SetActive(false);
}

bool CatalogueShop::CanPayRoubles(int32_t cost) const {
  if (!game_) return false;
  if (game_->MoneyValue >= cost) return true;
  Show(game_->HaventEnoughMoney);
  return false;
}

bool CatalogueShop::CanPayDollars(int32_t cost) const {
  if (!game_) return false;
  if (game_->DollarsValue >= cost) return true;
  Show(game_->HaventEnoughMoney);
  return false;
}

void CatalogueShop::TakeRoubles(int32_t cost) const {
  // Widened before the sign changes, because negating the lowest int32_t would overflow.
  if (game_) Add(game_->MoneyValue, -static_cast<int64_t>(cost));
}

void CatalogueShop::TakeDollars(int32_t cost) const {
  if (game_) Add(game_->DollarsValue, -static_cast<int64_t>(cost));
}

void CatalogueShop::PayRoubles(int32_t cost) const {
  if (!game_) return;
  TakeRoubles(cost);
  Show(Charge(cost, game_->CurrencyRUB));
}

void CatalogueShop::PayDollars(int32_t cost) const {
  if (!game_) return;
  TakeDollars(cost);
  Show(Charge(cost, game_->CurrencyDOLLAR));
}

// Skips the funds test on purpose of its contract: a balance of 100 and a fee of 150 leave -50.
void CatalogueShop::ChargeSubscription(Currency currency, int32_t fee, float health, float satiety,
                                       float mood) const {
  if (!game_) return;
  const bool dollars = currency == Currency::Dollars;
  if (dollars)
    TakeDollars(fee);
  else
    TakeRoubles(fee);
  Specifications::AddVitals(game_, health, satiety, mood);
  Show(Charge(fee, dollars ? game_->CurrencyDOLLAR : game_->CurrencyRUB));
}

// Returns a reference, so the empty answer needs a string that outlives the call.
const std::string& CatalogueShop::BoughtText() const {
  static const std::string kNone;
  return game_ ? game_->isBought : kNone;
}

void CatalogueShop::Show(const std::string& message) const { ShowStatus(statusBox_, message); }

std::string CatalogueShop::Compose(const std::string& sign, int64_t amount,
                                   const std::string& currency) {
  return sign + platform::ToText(amount) + currency;
}

// Compares before adding, as the sum itself could overflow. With balance kMax - 5 and delta 10,
// the balance exceeds kMax - 10 and is set to kMax.
void CatalogueShop::Add(int64_t& balance, int64_t delta) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (delta > 0 && balance > kMax - delta)
    balance = kMax;
  else if (delta < 0 && balance < kMin - delta)
    balance = kMin;
  else
    balance += delta;
}

// Adds in 64 bits, then clamps to 32: 2147483000 plus 1000 gives 2147484000, which is held at
// 2147483647. The 64-bit Add also copes with an extreme delta.
void CatalogueShop::Add(int32_t& balance, int64_t delta) {
  int64_t wide = balance;
  Add(wide, delta);
  if (wide > std::numeric_limits<int32_t>::max()) wide = std::numeric_limits<int32_t>::max();
  if (wide < std::numeric_limits<int32_t>::min()) wide = std::numeric_limits<int32_t>::min();
  balance = static_cast<int32_t>(wide);
}

}  // namespace game
