/*
 * Trades bottles, roubles and dollars against the balances held by GameController, changing them
 * in place. Prices are drawn or drifted into randomBottlePrice and randomDollarPrice, and the Show
 * methods write labels from those stored numbers without drawing. The sell buttons pass a divisor
 * to SellBottles, SellMoney or SellDollars, which refuse an empty holding or an unusable price,
 * then move a whole-number share and report the gain in statusText. A price has to be drawn before
 * a sale, since both start at 0. Update shows the balances on its own, so a sale leaves those
 * labels alone.
 */
#include "market/TradeController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DigitGrouping.h"
#include "core/GameController.h"
#include "core/StatusBox.h"
#include "frontend/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

namespace {

// What the exchange keeps back on every dollar it buys from the hero.
constexpr double kDollarSpread = -1.1;

void SetText(platform::Object* label, const std::string& text) {
  if (label) label->SetText(text);
}

// A double product truncated toward zero, held at the limits of int64_t: a plain cast of a value
// beyond them is undefined, and the product of a fortune in dollars and the rate can pass them.
int64_t TruncateToInt64(double value) {
  // 2^63 is exact as a double but the largest int64_t, 2^63 - 1, is not, so the upper test is >=.
  // -2^63 itself fits in int64_t, so the lower test is a strict <.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // NaN fails both comparisons below and would otherwise reach the cast.
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace

template <class V>
void TradeController::visit(V& v) {
  v("gameController", gameController);
  v("panelTrade", panelTrade);
  v("statusText", statusText);
  v("bottleCounter", bottleCounter);
  v("currBottles", currBottles);
  v("moneyCounter", moneyCounter);
  v("currMoney", currMoney);
  v("dollarCounter", dollarCounter);
  v("currDollar", currDollar);
  v("randomBottlePrice", randomBottlePrice);
  v("randomDollarPrice", randomDollarPrice);
}

template <class V>
void TradeController::operations(V& v) {
  v("RandomBottlePrice", &TradeController::RandomBottlePrice);
  v("RandomDollarPrice", &TradeController::RandomDollarPrice);
  v("BtnBottleSellAll", &TradeController::BtnBottleSellAll);
  v("BtnBottleSell50", &TradeController::BtnBottleSell50);
  v("BtnBottleSell25", &TradeController::BtnBottleSell25);
  v("BtnMoneySell100", &TradeController::BtnMoneySell100);
  v("BtnMoneySell50", &TradeController::BtnMoneySell50);
  v("BtnMoneySell25", &TradeController::BtnMoneySell25);
  v("BtnMoneySell10", &TradeController::BtnMoneySell10);
  v("BtnDollarSell100", &TradeController::BtnDollarSell100);
  v("BtnDollarSell50", &TradeController::BtnDollarSell50);
  v("BtnDollarSell25", &TradeController::BtnDollarSell25);
  v("BtnDollarSell10", &TradeController::BtnDollarSell10);
  v("BottlesNull", &TradeController::BottlesNull);
  v("MoneyNull", &TradeController::MoneyNull);
}

STREETLIFE_COMPONENT(TradeController)

std::string TradeController::BottleText(int32_t bottles) {
  const std::string plain = platform::ToText(bottles);
  // "2147483647" has 10 characters and is grouped; -1000000000 has 11 with its sign and stays
  // plain.
  return plain.size() <= 10 ? GroupDigits(plain) : plain;
}

void TradeController::Update() {
  if (!gameController) return;
  const GameController& g = *gameController;
  // The values after the lambda decide when the text is made again, so they must cover everything
  // the lambda reads; without the currency there, a changed currency name would leave the old
  // label standing.
  moneyText_.Show(
      currMoney, [&] { return GroupDigits(g.MoneyValue) + " " + g.CurrencyRUB; }, g.MoneyValue,
      g.CurrencyRUB);
  dollarsText_.Show(
      currDollar, [&] { return GroupDigits(g.DollarsValue) + " " + g.CurrencyDOLLAR; },
      g.DollarsValue, g.CurrencyDOLLAR);
  bottlesText_.Show(
      currBottles, [&] { return BottleText(g.BottlesValue); }, g.BottlesValue);
}

std::string TradeController::RandomBottlePrice() {
  // The upper bound is exclusive: this draws 1 to 9.
  randomBottlePrice = services().random().Range(int32_t{1}, int32_t{10});
  return ShowBottlePrice();
}

// Both dollar lines come from the one stored rate, so they agree with each other and with what a
// sale will use.
void TradeController::ShowPrices() {
  ShowBottlePrice();
  ShowDollarPrice(0);
  ShowDollarPrice(1);
}

// Returns what the label holds afterwards, so without a label the result is empty even though the
// price is stored. If neither language test holds, the label keeps its earlier text and that is
// returned.
std::string TradeController::ShowBottlePrice() {
  if (!bottleCounter) return "";
  const std::string price = platform::ToText(randomBottlePrice);
  if (RULang(services()))
    bottleCounter->SetText("1 бутылка = " + price + " " +
                           (gameController ? gameController->CurrencyRUB : std::string()));
  if (ENLang(services())) bottleCounter->SetText("1 bottle = " + price + " RUB");
  return bottleCounter->text();
}

std::string TradeController::RandomDollarPrice(int32_t id) {
  // Id 1 skips the draw so that the selling line quotes the rate already shown for buying; call
  // with another id first, then with 1. The draw gives 30 to 59.
  if (id != 1) randomDollarPrice = services().random().Range(int32_t{30}, int32_t{60});
  return ShowDollarPrice(id);
}

void TradeController::DriftDollarPrice() {
  // The clamp makes a rate outside the range usable as a start: an undrawn 0 counts as 30, and the
  // draw is then 30 to 32. From 59 it is 57 to 59, the + 1 making up for the exclusive upper
  // bound.
  const int32_t from = std::clamp(randomDollarPrice, kLowestDollar, kDearestDollar);
  randomDollarPrice = services().random().Range(std::max(kLowestDollar, from - kDollarDrift),
                                                std::min(kDearestDollar, from + kDollarDrift) + 1);
  ShowDollarPrice(0);
}

// Writes the selling line to dollarCounter for id 1 and the buying line to moneyCounter otherwise.
// At a rate of 45 they read "1 $ = 43.9 RUB" and "1$ = 45 RUB". The line is returned even when its
// label is null.
std::string TradeController::ShowDollarPrice(int32_t id) {
  if (id == 1) {
    const std::string line = "1 $ = " + SellingPriceText(randomDollarPrice) + " RUB";
    SetText(dollarCounter, line);
    return line;
  }
  const std::string line = "1$ = " + platform::ToText(randomDollarPrice) + " RUB";
  SetText(moneyCounter, line);
  return line;
}

// The reference points into sellingPriceTexts_, and a later call may clear or regrow that vector,
// so use or copy the text before calling again.
const std::string& TradeController::SellingPriceText(int32_t rate) {
  for (const auto& [drawn, text] : sellingPriceTexts_)
    if (drawn == rate) return text;
  // The draw keeps to a few dozen rates; one set by hand may be anything.
  if (sellingPriceTexts_.size() >= 64) sellingPriceTexts_.clear();
  sellingPriceTexts_.emplace_back(rate,
                                  platform::ToText(static_cast<double>(rate) + kDollarSpread));
  return sellingPriceTexts_.back().second;
}

void TradeController::BottlesNull() {
  if (gameController) ShowStatus(statusText, gameController->HaventEnoughBottle);
}

void TradeController::MoneyNull() {
  if (gameController) ShowStatus(statusText, gameController->HaventEnoughMoney);
}

// The share rounds down: 10 bottles with divisor 4 at 7 roubles sell 2, credit 14 and leave 8. A
// holding smaller than the divisor sells nothing.
void TradeController::SellBottles(int32_t divisor, const char* where) {
  if (!gameController) return;
  GameController& g = *gameController;
  if (g.BottlesValue <= 0) {
    BottlesNull();
    return;
  }
  // Bottles sold at price 0 would vanish for nothing.
  if (randomBottlePrice <= 0) {
    services().Log(std::string(where) + ": no bottle price drawn yet; nothing sold");
    return;
  }
  const int32_t part = g.BottlesValue / divisor;
  // In 64 bits for every share: half of two thousand million bottles at 9 roubles passes 32 bits.
  const int64_t credit = int64_t{part} * randomBottlePrice;
  CatalogueShop::Add(g.MoneyValue, credit);
  g.BottlesValue -= part;
  // A space precedes the currency only when the whole holding is sold.
  const std::string space = divisor == 1 ? " " : "";
  ShowStatus(statusText, "+ " + platform::ToText(credit) + space + g.CurrencyRUB);
}

// Divides twice, each time rounding down: 1000 roubles with divisor 4 give a part of 250, and at
// 45 that buys 5 dollars. The full 250 leave the balance, 25 of them beyond the price of the 5
// dollars.
void TradeController::SellMoney(int32_t divisor, const char* where) {
  if (!gameController) return;
  GameController& g = *gameController;
  if (g.MoneyValue <= 0) {
    MoneyNull();
    return;
  }
  if (randomDollarPrice <= 0) {
    services().Log(std::string(where) + ": no dollar rate drawn yet; nothing exchanged");
    return;
  }
  const int64_t part = g.MoneyValue / divisor;
  // The roubles short of a whole dollar are kept by the exchange.
  const int64_t credit = part / randomDollarPrice;
  CatalogueShop::Add(g.DollarsValue, credit);
  g.MoneyValue -= part;
  ShowStatus(statusText, "+ " + platform::ToText(credit) + g.CurrencyDOLLAR);
}

void TradeController::SellDollars(int32_t divisor, const char* where) {
  if (!gameController) return;
  GameController& g = *gameController;
  if (g.DollarsValue <= 0) {
    MoneyNull();
    return;
  }
  // At a rate not above the spread the sale would take roubles from the hero instead of paying
  // him; before the first draw the rate is 0.
  if (static_cast<double>(randomDollarPrice) + kDollarSpread <= 0) {
    // A rate of 1 stops here, as 1 - 1.1 is negative; a rate of 2 passes with 0.9 left.
    services().Log(std::string(where) + ": no dollar rate drawn yet; nothing exchanged");
    return;
  }
  const int64_t part = g.DollarsValue / divisor;
  // Worked in double because the spread is a fraction: 2 dollars at 45 make 2 * 43.9 = 87.8, of
  // which 87 whole roubles are credited.
  const double product =
      static_cast<double>(part) * (static_cast<double>(randomDollarPrice) + kDollarSpread);
  CatalogueShop::Add(g.MoneyValue, TruncateToInt64(product));
  g.DollarsValue -= part;
  ShowStatus(statusText, "+ " + platform::ToText(product) + g.CurrencyRUB);
}

// The divisor turns the percentage in the name into a share: 1 is all, 2 half, 4 a quarter, 10 a
// tenth. Each press takes its share of what is left, so selling 50 twice from 100 leaves 25. The
// string names the operation in the log.
void TradeController::BtnBottleSellAll() { SellBottles(1, "TradeController.BtnBottleSellAll"); }
void TradeController::BtnBottleSell50() { SellBottles(2, "TradeController.BtnBottleSell50"); }
void TradeController::BtnBottleSell25() { SellBottles(4, "TradeController.BtnBottleSell25"); }
void TradeController::BtnMoneySell100() { SellMoney(1, "TradeController.BtnMoneySell100"); }
void TradeController::BtnMoneySell50() { SellMoney(2, "TradeController.BtnMoneySell50"); }
void TradeController::BtnMoneySell25() { SellMoney(4, "TradeController.BtnMoneySell25"); }
void TradeController::BtnMoneySell10() { SellMoney(10, "TradeController.BtnMoneySell10"); }
void TradeController::BtnDollarSell100() { SellDollars(1, "TradeController.BtnDollarSell100"); }
void TradeController::BtnDollarSell50() { SellDollars(2, "TradeController.BtnDollarSell50"); }
void TradeController::BtnDollarSell25() { SellDollars(4, "TradeController.BtnDollarSell25"); }
void TradeController::BtnDollarSell10() { SellDollars(10, "TradeController.BtnDollarSell10"); }

}  // namespace game
