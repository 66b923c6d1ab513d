// The government panel: five services, each priced in dollars and paying out roubles. The
// player may buy one by tapping it, and the calendar buys all five at the start of every month.
// Nothing here is owned or saved: a service's mark shows once it has been bought in this run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"

namespace game {

class GameController;

struct ItemGovernment {
  std::string name;
  int32_t cost = 0;  // dollars
  std::string costText;
  platform::Object* shopGovernmentIsBuy = nullptr;
  platform::Object* shopGovernmentIsBuyText = nullptr;
  std::string costCurrency;
  int32_t money = 0;  // roubles paid out by each purchase

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("cost", cost);
    v("costText", costText);
    v("shopGovernmentIsBuy", shopGovernmentIsBuy);
    v("shopGovernmentIsBuyText", shopGovernmentIsBuyText);
    v("costCurrency", costCurrency);
    v("money", money);
  }
};

class GovernmentController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* statusBox = nullptr;
  std::vector<ItemGovernment> shopGovernment;
  std::vector<platform::Object*> shopGovernmentItem;
  std::vector<platform::Object*> shopGovernmentItemPrice;
  std::vector<platform::Object*> shopBttns;
  // The game month (years * 12 + months) each service was last bought in, for the rule that
  // sells each once a month; kept beside the save record.
  std::vector<int32_t> boughtInMonth;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Update() override;

  void updateCosts();
  void BuyBtton(int32_t index);

 private:
  // The prices, written again only when what they show may have changed.
  platform::KeptStep<> frame_;
};

}  // namespace game
