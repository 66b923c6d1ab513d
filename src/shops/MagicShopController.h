// The magic shop: open on rare days for a short while, it sells three things once per life:
// 0 the knowledge of the fated age, 1 an amulet against being caught, 2 eternal life. What they
// confer is not saved, except the fated age itself, which eternal life moves out of reach.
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

struct ItemMagic {
  std::string name;
  int32_t cost = 0;
  std::string costText;
  bool DateToDieText = false;
  bool AmuletText = false;
  bool InfiniteLifeText = false;
  platform::Object* shopMagicIsText = nullptr;  // the description, hidden once bought (entry 0)
  platform::Object* shopMagicIsBuy = nullptr;
  platform::Object* shopMagicIsBuyText = nullptr;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("cost", cost);
    v("costText", costText);
    v("DateToDieText", DateToDieText);
    v("AmuletText", AmuletText);
    v("InfiniteLifeText", InfiniteLifeText);
    v("shopMagicIsText", shopMagicIsText);
    v("shopMagicIsBuy", shopMagicIsBuy);
    v("shopMagicIsBuyText", shopMagicIsBuyText);
  }
};

class MagicShopController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  ThingsController* thingsController = nullptr;
  platform::Object* statusBox = nullptr;
  std::vector<ItemMagic> shopMagic;
  std::vector<platform::Object*> shopMagicItem;
  std::vector<platform::Object*> shopMagicItemPrice;
  std::vector<platform::Object*> shopBttns;

  // A fated age from this on is eternal life.
  static constexpr int32_t kImmortalFrom = 1000;
  static constexpr int32_t kEternalLife = 99999999;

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

 private:
  // Entry 0's bought-mark text: the fated age, with the Russian ending `russianYears`.
  void WriteFatedAge(const char* russianYears);
  // The prices and bought marks, written again only when what they show may have changed.
  // owned, the bought mark's text, the eternal one's, the fated age, English, Russian
  platform::KeptStep<uint64_t, std::string, std::string, int32_t, bool, bool> frame_;
};

}  // namespace game
