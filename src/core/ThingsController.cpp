#include "core/ThingsController.h"

#include <array>

#include "core/GameController.h"
#include "platform/DebugLog.h"
#include "platform/KeptText.h"
#include "platform/Registry.h"
#include "shops/ThePropertyController.h"
#include "shops/TransportController.h"

namespace game {

template <class V>
void ThingsController::visit(V& v) {
  v("gameController", gameController);
  v("transportController", transportController);
  v("thePropertyController", thePropertyController);
  v("SecrekDrink", SecrekDrink);
  v("BuyBar", BuyBar);
  v("Gym", Gym);
  v("PersonTrainer", PersonTrainer);
  v("Sneakers", Sneakers);
  v("Bike", Bike);
  v("LadaCar", LadaCar);
  v("MayBachCar", MayBachCar);
  v("Helicopter", Helicopter);
  v("Yacht", Yacht);
  v("Box", Box);
  v("Tent", Tent);
  v("Flat", Flat);
  v("FlatRent", FlatRent);
  v("Cottage", Cottage);
  v("Office", Office);
  v("Nums", Nums);
  v("School", School);
  v("PTY", PTY);
  v("MGY", MGY);
  v("Ocsford", Ocsford);
  v("DriverLicense", DriverLicense);
  v("OldBomj", OldBomj);
  v("BottleCollect", BottleCollect);
  v("PassFlat", PassFlat);
  v("CreateBand", CreateBand);
  v("PassOffice", PassOffice);
  v("CreateStartUP", CreateStartUP);
  v("DateToDie", DateToDie);
  v("Amulet", Amulet);
  v("InfiniteLife", InfiniteLife);
}

template <class V>
void ThingsController::operations(V& v) {
  v("Property", &ThingsController::Property);
  v("Transport", &ThingsController::Transport);
}

namespace {

// Catalogue positions 0..5, from the humblest to the grandest: the last owned one is the one
// shown, so an office beats a tent without anyone ranking them at run time.
using Ladder = std::array<bool ThingsController::*, 6>;
constexpr Ladder kHomes = {&ThingsController::Box,     &ThingsController::Tent,
                           &ThingsController::Flat,    &ThingsController::FlatRent,
                           &ThingsController::Cottage, &ThingsController::Office};
constexpr Ladder kTransports = {&ThingsController::Sneakers,   &ThingsController::Bike,
                                &ThingsController::LadaCar,    &ThingsController::MayBachCar,
                                &ThingsController::Helicopter, &ThingsController::Yacht};

// A catalogue shorter than the ladder is a fault of the scene: the missing rungs are skipped (and
// said once in the log) rather than read past the end of the list.
template <class Item>
void Climb(ThingsController& things, const Ladder& ladder, const std::vector<Item>& catalogue,
           std::string& out, bool& warned, const char* what) {
  for (size_t i = 0; i < ladder.size(); ++i) {
    if (!(things.*ladder[i])) continue;
    if (i >= catalogue.size()) {
      if (!warned)
        things.services().Log(std::string("ThingsController: the ") + what + " catalogue has " +
                              std::to_string(catalogue.size()) + " items, the possessions need 6");
      warned = true;
      continue;
    }
    out = catalogue[i].name;
  }
}

// The rungs of a ladder owned, one bit each.
uint32_t Owned(const ThingsController& things, const Ladder& ladder) {
  uint32_t bits = 0;
  for (size_t i = 0; i < ladder.size(); ++i)
    if (things.*ladder[i]) bits |= 1u << i;
  return bits;
}

// Climb, run again only when the rungs owned or the catalogue (a set by path) may have changed,
// or the text no longer reads what it last left.
template <class Item>
void KeepClimbed(ThingsController& things, platform::KeptText<uint32_t, uint64_t>& kept,
                 const Ladder& ladder, const std::vector<Item>& catalogue, std::string& out,
                 bool& warned, const char* what) {
  kept.Keep(
      out,
      [&] {
        std::string climbed = out;
        Climb(things, ladder, catalogue, climbed, warned, what);
        return climbed;
      },
      Owned(things, ladder), platform::FieldSetsByPath());
}

}  // namespace

void ThingsController::Property() {
  if (!gameController || !thePropertyController) return;
  KeepClimbed(*this, propertyText_, kHomes, thePropertyController->shopProperty,
              gameController->PropertValue, warnedProperty_, "property");
}

void ThingsController::Transport() {
  if (!gameController || !transportController) return;
  KeepClimbed(*this, transportText_, kTransports, transportController->shopTransport,
              gameController->TransportValue, warnedTransport_, "transport");
}

namespace {
// The flags among the fields, one bit each.
struct FlagBits {
  uint64_t bits = 0;
  int bit = 0;
  void operator()(const char*, bool& flag) {
    if (flag && bit < 64) bits |= uint64_t{1} << bit;
    ++bit;
  }
  template <class Other>
  void operator()(const char*, Other&) {}
};
}  // namespace

uint64_t ThingsController::Possessions() const {
  FlagBits collect;
  const_cast<ThingsController*>(this)->visit(collect);
  return collect.bits;
}

STREETLIFE_COMPONENT(ThingsController)

}  // namespace game
