// The exchange: bottles sold for roubles at a price per bottle, roubles turned into dollars at a
// rate, and dollars sold back at that rate less a spread of 1.1 roubles. The price and the rate
// are drawn anew on every press of the trade panel's button (GameController calls the two Random
// operations before it toggles the panel), so a player who dislikes them can close and reopen.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"

namespace game {

class GameController;

class TradeController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* panelTrade = nullptr;
  platform::Object* statusText = nullptr;
  platform::Object* bottleCounter = nullptr;
  platform::Object* currBottles = nullptr;
  platform::Object* moneyCounter = nullptr;
  platform::Object* currMoney = nullptr;
  platform::Object* dollarCounter = nullptr;
  platform::Object* currDollar = nullptr;
  int32_t randomBottlePrice = 0;  // roubles per bottle, 1..9; 0 until the first draw
  int32_t randomDollarPrice = 0;  // roubles per dollar, 30..59; 0 until the first draw

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Update() override;

  // Draw the bottle price and write its line; returns the line.
  std::string RandomBottlePrice();
  // id 1: write the selling line for the rate in force. Any other id: draw a new rate and write
  // the buying line. Returns the line written.
  std::string RandomDollarPrice(int32_t id);
  // The labels of the prices drawn last, drawing nothing.
  void ShowPrices();
  // A new rate within kDollarDrift of the one in force (the hard rules' drifting exchange), and
  // its buying line.
  void DriftDollarPrice();
  static constexpr int32_t kLowestDollar = 30, kDearestDollar = 59, kDollarDrift = 2;

  void BtnBottleSellAll();
  void BtnBottleSell50();
  void BtnBottleSell25();
  void BtnMoneySell100();
  void BtnMoneySell50();
  void BtnMoneySell25();
  void BtnMoneySell10();
  void BtnDollarSell100();
  void BtnDollarSell50();
  void BtnDollarSell25();
  void BtnDollarSell10();

  void BottlesNull();
  void MoneyNull();

  // The text of a bottle count: grouped like money, except that an 11-character text (the lowest
  // counts) stays as it is.
  static std::string BottleText(int32_t bottles);
  std::string ShowBottlePrice();
  std::string ShowDollarPrice(int32_t id);

 private:
  // The part of the holding that a button sells: all of it for divisor 1, else holding / divisor.
  void SellBottles(int32_t divisor, const char* where);
  void SellMoney(int32_t divisor, const char* where);
  void SellDollars(int32_t divisor, const char* where);

  // The holdings shown every frame, made only when they change.
  platform::KeptText<int64_t, std::string> moneyText_, dollarsText_;
  platform::KeptText<int32_t> bottlesText_;
  // The selling price's text of each drawn rate, made once: a fraction's shortest text is slow to
  // make, and the exchange redraws its rates every time it opens.
  const std::string& SellingPriceText(int32_t rate);
  std::vector<std::pair<int32_t, std::string>> sellingPriceTexts_;
};

}  // namespace game
