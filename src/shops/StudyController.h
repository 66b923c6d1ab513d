// The study panel: education bought once (learning numbers, school, vocational school,
// university, Oxford, a driving licence), which the jobs and the transport shop ask for, and
// courses bought again and again, each taking a quarter of a day and bringing respect.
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

struct ItemStudy {
  std::string name;
  int32_t cost = 0;
  std::string costText;
  bool ifPriceDollar = false;
  int32_t costDollar = 0;
  platform::Object* shopPropertyIsBuy = nullptr;
  platform::Object* shopPropertyIsBuyText = nullptr;
  int32_t respect = 0;  // gained by each purchase of a course
  bool buyLADA = false;
  bool buyMaybach = false;
  bool nums = false;
  bool school = false;
  bool PTY = false;
  bool MGY = false;
  bool Ocsford = false;
  bool driverLicense = false;

  template <class V>
  void visit(V& v) {
    v("name", name);
    v("cost", cost);
    v("costText", costText);
    v("ifPriceDollar", ifPriceDollar);
    v("costDollar", costDollar);
    v("shopPropertyIsBuy", shopPropertyIsBuy);
    v("shopPropertyIsBuyText", shopPropertyIsBuyText);
    v("respect", respect);
    v("buyLADA", buyLADA);
    v("buyMaybach", buyMaybach);
    v("nums", nums);
    v("school", school);
    v("PTY", PTY);
    v("MGY", MGY);
    v("Ocsford", Ocsford);
    v("driverLicense", driverLicense);
  }
};

class StudyController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  platform::Object* statusBox = nullptr;
  ThingsController* thingsController = nullptr;
  std::vector<ItemStudy> shopStudy;
  std::vector<platform::Object*> shopStudyItem;
  std::vector<platform::Object*> shopStudyItemPrice;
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
  // Education, bought once.
  void BuyBtton(int32_t index);
  // A course, bought any number of times.
  void BuyBttonRespect(int32_t index);

  // What an education may ask for (a car, a Maybach), in the order it is tested.
  static std::span<const ShopNeed<ItemStudy>> Needs();

 private:
  // The prices and bought marks, written again only when what they show may have changed.
  platform::KeptStep<uint64_t, std::string> frame_;  // CatalogueShop::KeptRefresh
};

}  // namespace game
