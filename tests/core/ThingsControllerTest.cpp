// The best home and transport derived from the possession flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "shops/ThePropertyController.h"
#include "shops/TransportController.h"
#include "support/TestServices.h"

namespace {

using game::ThingsController;

template <class Item>
std::vector<Item> Catalogue(std::initializer_list<const char*> names) {
  std::vector<Item> items;
  for (const char* n : names) {
    Item item{};
    item.name = n;
    items.push_back(item);
  }
  return items;
}

// A ThingsController wired to its own game and two catalogues, with nothing owned. The controller
// holds pointers to the sibling members, so a Registry must stay where it was built: a copy would
// still point into the first one.
struct Registry {
  probe::TestServices services;
  game::GameController game;
  game::ThePropertyController property;
  game::TransportController transport;
  ThingsController things;
  Registry() {
    property.shopProperty = Catalogue<game::ItemProperty>(
        {"box", "tent", "flat", "rented flat", "cottage", "office", "castle"});
    transport.shopTransport = Catalogue<game::ItemTransport>(
        {"sneakers", "bike", "car", "limousine", "helicopter", "yacht"});
    things.Bind("things", nullptr, services.services);
    things.gameController = &game;
    things.thePropertyController = &property;
    things.transportController = &transport;
  }
};

// Flags are listed out of ladder order on purpose: Cottage before Flat must give "cottage"
// (position 4 over 2), and Yacht before Bike "yacht" (5 over 1). Homes and transports are separate
// ladders, so Box does not disturb "limousine".
TEST(ThingsController, TheLastOwnedRungOfTheLadderIsShown) {
  struct Case {
    std::vector<bool ThingsController::*> owned;
    const char* home;
    const char* transport;
  } cases[] = {
      {{}, "", ""},
      {{&ThingsController::Tent}, "tent", ""},
      {{&ThingsController::Tent, &ThingsController::Office}, "office", ""},
      {{&ThingsController::Box, &ThingsController::FlatRent}, "rented flat", ""},
      {{&ThingsController::Cottage, &ThingsController::Flat}, "cottage", ""},
      {{&ThingsController::Sneakers}, "", "sneakers"},
      {{&ThingsController::Yacht, &ThingsController::Bike}, "", "yacht"},
      {{&ThingsController::MayBachCar, &ThingsController::LadaCar, &ThingsController::Box},
       "box",
       "limousine"},
  };
  for (const Case& k : cases) {
    // A new Registry for each case, or flags raised by an earlier one would still count.
    Registry r;
    for (auto flag : k.owned) r.things.*flag = true;
    r.things.Property();
    r.things.Transport();
    EXPECT_EQ(r.game.PropertValue, k.home);
    EXPECT_EQ(r.game.TransportValue, k.transport);
  }
}

TEST(ThingsController, NothingOwnedKeepsThePreviousTexts) {
  Registry r;
  r.game.PropertValue = "under the bridge";
  r.game.TransportValue = "on foot";
  r.things.Property();
  r.things.Transport();
  EXPECT_EQ(r.game.PropertValue, "under the bridge");
  EXPECT_EQ(r.game.TransportValue, "on foot");
}

TEST(ThingsController, AShortOrMissingCatalogueIsNeverReadPastItsEnd) {
  Registry r;
  // Leaves positions 0 and 1, so Tent is the highest owned rung that still has an entry.
  r.property.shopProperty.resize(2);
  r.property.shopProperty[1].name = "tent";
  r.things.Tent = true;
  r.things.Office = true;  // position 5: not in the catalogue
  r.things.Property();
  EXPECT_EQ(r.game.PropertValue, "tent");
  r.transport.shopTransport.clear();
  r.things.Yacht = true;
  r.things.Transport();
  EXPECT_EQ(r.game.TransportValue, "");
  // Without catalogues both calls must leave the texts alone, and Property() must also bear a null
  // gameController. The game itself lives on in the Registry, so its text can still be read at the
  // end.
  r.things.thePropertyController = nullptr;
  r.things.transportController = nullptr;
  r.things.Property();
  r.things.Transport();
  r.things.gameController = nullptr;
  r.things.Property();
  EXPECT_EQ(r.game.PropertValue, "tent");
}

}  // namespace
