// The property shop: the hero's homes and premises, from a cardboard box to an office. Homes are
// bought once, for roubles and sometimes dollars as well, and only by a hero with enough respect;
// the rented flat is paid for again every month for as long as the life lasts.
//
// The first six entries stand at fixed positions that the home summary and the calendar rely on:
// 0 box, 1 tent, 2 flat, 3 rented flat, 4 cottage, 5 office.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"

namespace game {

class GameController;
class ThingsController;

struct ItemProperty {
  std::string name;
  int32_t cost = 0;  // roubles; for the rented flat, the monthly rent
  std::string costText;
  bool ifEveryMonth = false;
  bool ifPriceDollar = false;
  int32_t costDollar = 0;  // charged on top of `cost` when 1 or more
  platform::Object* shopPropertyIsBuy = nullptr;
  platform::Object* shopPropertyIsBuyText = nullptr;
  std::string costCurrency;
  int32_t respectNeed = 0;
  bool box = false;
  bool tent = false;
  bool flat = false;
  bool flatRent = false;
  bool cottage = false;
  bool office = false;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("cost", cost);
    v("costText", costText);
    v("ifEveryMonth", ifEveryMonth);
    v("ifPriceDollar", ifPriceDollar);
    v("costDollar", costDollar);
    v("shopPropertyIsBuy", shopPropertyIsBuy);
    v("shopPropertyIsBuyText", shopPropertyIsBuyText);
    v("costCurrency", costCurrency);
    v("respectNeed", respectNeed);
    v("box", box);
    v("tent", tent);
    v("flat", flat);
    v("flatRent", flatRent);
    v("cottage", cottage);
    v("office", office);
  }
};

class ThePropertyController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* statusBox = nullptr;
  ThingsController* thingsController = nullptr;
  std::vector<ItemProperty> shopProperty;
  std::vector<platform::Object*> shopPropertyItemText;
  std::vector<platform::Object*> shopPropertyItemPrice;
  std::vector<platform::Object*> shopBttns;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Update() override;

  void updateCosts();
  void ifTrue();
  void PurchasedTrue(int32_t i);
  void PurchasedFalse(int32_t i);
  void BuyBtton(int32_t index);
  void BuyButtonEveryMonth(int32_t index);

  // Whether the hero has the respect a home asks for.
  static bool HasRespectFor(const GameController& game, const ItemProperty& home);

 private:
  // The prices and bought marks, written again only when what they show may have changed.
  platform::KeptStep<uint64_t, std::string> frame_;  // CatalogueShop::KeptRefresh
};

}  // namespace game
