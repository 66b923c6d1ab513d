// The transport shop: sneakers, a bike, an ordinary car, a luxury car, a helicopter and a yacht.
// Each is bought once, and only by a hero who already has what the entry asks for: a tent, a
// driving licence or a cottage.
//
// The first six entries stand at fixed positions that the transport summary relies on:
// 0 sneakers, 1 bike, 2 ordinary car, 3 luxury car, 4 helicopter, 5 yacht.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"
#include "shops/ShopNeed.h"

namespace game {

class GameController;
class ThingsController;

struct ItemTransport {
  std::string name;
  int32_t cost = 0;
  std::string costText;
  bool ifPriceDollar = false;
  int32_t costDollar = 0;
  platform::Object* shopPropertyIsBuy = nullptr;
  platform::Object* shopPropertyIsBuyText = nullptr;
  bool buyTent = false;
  bool buyDriverLicense = false;
  bool buyCottage = false;
  bool sneakers = false;
  bool bike = false;
  bool ladaCar = false;
  bool mayBachCar = false;
  bool helicopter = false;
  bool yacht = false;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("cost", cost);
    v("costText", costText);
    v("ifPriceDollar", ifPriceDollar);
    v("costDollar", costDollar);
    v("shopPropertyIsBuy", shopPropertyIsBuy);
    v("shopPropertyIsBuyText", shopPropertyIsBuyText);
    v("buyTent", buyTent);
    v("buyDriverLicense", buyDriverLicense);
    v("buyCottage", buyCottage);
    v("sneakers", sneakers);
    v("bike", bike);
    v("ladaCar", ladaCar);
    v("mayBachCar", mayBachCar);
    v("helicopter", helicopter);
    v("yacht", yacht);
  }
};

class TransportController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* statusBox = nullptr;
  ThingsController* thingsController = nullptr;
  std::vector<ItemTransport> shopTransport;
  std::vector<platform::Object*> shopTransportItem;
  std::vector<platform::Object*> shopTransportItemPrice;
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

  // What an entry may ask for (a tent, a driving licence, a cottage), in the order it is tested.
  static std::span<const ShopNeed<ItemTransport>> Needs();

 private:
  // The prices and bought marks, written again only when what they show may have changed.
  platform::KeptStep<uint64_t, std::string> frame_;  // CatalogueShop::KeptRefresh
};

}  // namespace game
