// The possessions registry: one flag per thing the hero has acquired, set once and never cleared,
// and the best home and transport derived from them every frame.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/KeptText.h"

namespace game {

class GameController;
class TransportController;
class ThePropertyController;

class ThingsController : public platform::Component {
 public:
  GameController* gameController = nullptr;
  TransportController* transportController = nullptr;
  ThePropertyController* thePropertyController = nullptr;
  bool SecrekDrink = false;
  bool BuyBar = false;
  bool Gym = false;
  bool PersonTrainer = false;
  bool Sneakers = false;
  bool Bike = false;
  bool LadaCar = false;
  bool MayBachCar = false;
  bool Helicopter = false;
  bool Yacht = false;
  bool Box = false;
  bool Tent = false;
  bool Flat = false;
  bool FlatRent = false;
  bool Cottage = false;
  bool Office = false;
  bool Nums = false;
  bool School = false;
  bool PTY = false;
  bool MGY = false;
  bool Ocsford = false;
  bool DriverLicense = false;
  bool OldBomj = false;
  bool BottleCollect = false;
  bool PassFlat = false;
  bool CreateBand = false;
  bool PassOffice = false;
  bool CreateStartUP = false;
  bool DateToDie = false;
  bool Amulet = false;
  bool InfiniteLife = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Property();
  void Transport();

  // Every possession flag, one bit each in the order of the fields: a key for anything made from
  // what the hero owns.
  uint64_t Possessions() const;

 private:
  // A short catalogue is reported once, not on every frame.
  bool warnedProperty_ = false;
  bool warnedTransport_ = false;
  // The home and the transport shown, written again only when the rungs owned changed.
  platform::KeptText<uint32_t, uint64_t> propertyText_, transportText_;
};

}  // namespace game
