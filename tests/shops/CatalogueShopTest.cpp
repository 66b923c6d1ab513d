/*
 * Exercises CatalogueShop directly against hand-built catalogues, flags and widgets: message text,
 * saturating balances, bought marks, price texts, index lookup, grants and purchases. The static
 * helpers are called on the class, while the tests of flags and money build a shop from pointers
 * to the game state, the status widget and the flag registry, each of which is null in some test.
 * Entry, kPairs and Panel are the shared fixtures, and each test builds its own mutable state, so
 * no result depends on the order of the tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "shops/CatalogueShop.h"
#include "support/TestServices.h"

namespace {

using game::CatalogueShop;
using game::FlagPairs;
using game::ThingsController;

// A catalogue record with two grant switches, enough to show the order of the mark pairs.
struct Entry {
  std::string costText;
  bool tent = false;
  bool flat = false;
};

// Each pair ties a registry flag to the Entry switch that grants it. The same table drives both
// RefreshMarks and Grant. Its order matters: Flat stands last, so it decides the mark of an entry
// with both switches, and swapping the rows would change the expected states below.
const FlagPairs<Entry> kPairs = {{&ThingsController::Tent, &Entry::tent},
                                 {&ThingsController::Flat, &Entry::flat}};

// A panel of N entries: button i, price text i, one bought mark per entry.
struct Panel {
  // Owns the widgets, while the vectors below only borrow them. Holding each one through a
  // unique_ptr keeps its address fixed when this vector grows, so the borrowed pointers stay valid
  // as long as the panel lives.
  std::vector<std::unique_ptr<platform::Object>> owned;
  std::vector<platform::Object*> buttons, prices, marks, markTexts;
  explicit Panel(size_t n) {
    for (size_t i = 0; i < n; ++i) {
      buttons.push_back(Make("button"));
      prices.push_back(Make("text"));
      marks.push_back(Make("image"));
      markTexts.push_back(Make("text"));
      // Hidden from the start, because State reads a visible mark beside an enabled button as "?"
      // and not as untouched.
      marks.back()->SetActive(false);
    }
  }
  platform::Object* Make(const char* kind) {
    // The count before the push makes each name unique: entry 0 gets w0 to w3, entry 1 gets w4 to
    // w7.
    owned.push_back(std::make_unique<platform::Object>("w" + std::to_string(owned.size()), kind));
    return owned.back().get();
  }
  // "B" bought, "S" for sale, "-" untouched, as seen on entry i's widgets.
  std::string State(size_t i) const {
    // All four widgets must agree, so an entry that was only half switched gives "?" and fails the
    // comparison. Every slot is dereferenced here, so State must not be called on a panel with a
    // null slot.
    const bool bought = !buttons[i]->interactable() && !prices[i]->activeSelf() &&
                        marks[i]->activeSelf() && markTexts[i]->text() == "Bought";
    const bool forSale =
        buttons[i]->interactable() && prices[i]->activeSelf() && !marks[i]->activeSelf();
    if (bought) return "B";
    // An untouched entry looks like one for sale except for its mark text, which is still empty.
    // The for-sale callback in the marks test writes a text for this reason alone.
    if (forSale && markTexts[i]->text().empty()) return "-";
    return forSale ? "S" : "?";
  }
};

// The sign is plain text put before the amount, and the amount keeps its own minus, hence "- -25".
// The smallest int64_t has no positive counterpart, so printing it by negating first would
// overflow.
TEST(CatalogueShop, ComposesAmountsInPlainDecimalWithTheCurrencyRightAfter) {
  struct Case {
    const char* sign;
    int64_t amount;
    const char* expected;
  } cases[] = {
      {"- ", 150, "- 150 руб."},
      {"- ", 0, "- 0 руб."},
      {"- ", -25, "- -25 руб."},
      {"- ", 1234567, "- 1234567 руб."},  // never grouped inside a message
      {"+", 40, "+40 руб."},
      {"- ", std::numeric_limits<int64_t>::min(), "- -9223372036854775808 руб."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CatalogueShop::Compose(c.sign, c.amount, " руб."), c.expected) << c.amount;
  EXPECT_EQ(CatalogueShop::Charge(150, "$"), "- 150$") << "no space is added before the currency";
}

// Sums past either end stop at the limit, so max - 1 plus 5 gives max. Operands of opposite sign
// must not be clamped: min plus max is exactly -1. The 32-bit balance still takes a 64-bit delta,
// which must not be narrowed first: max would become -1, and -5 would end at -6 instead of the
// 32-bit maximum.
TEST(CatalogueShop, BalancesSaturateInsteadOfWrapping) {
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
  constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
  struct Case64 {
    int64_t balance, delta, expected;
  } wide[] = {
      {100, -150, -50},     {kMax64 - 1, 5, kMax64}, {kMin64 + 1, -5, kMin64},
      {kMin64, kMax64, -1}, {kMax64, kMin64, -1},
  };
  for (const Case64& c : wide) {
    int64_t b = c.balance;
    CatalogueShop::Add(b, c.delta);
    EXPECT_EQ(b, c.expected) << c.balance << " + " << c.delta;
  }
  struct Case32 {
    int32_t balance;
    int64_t delta;
    int32_t expected;
  } narrow[] = {
      {10, -25, -15},      {kMax32 - 2, 10, kMax32}, {kMin32 + 2, -10, kMin32},
      {0, kMin64, kMin32}, {-5, kMax64, kMax32},
  };
  for (const Case32& c : narrow) {
    int32_t b = c.balance;
    CatalogueShop::Add(b, c.delta);
    EXPECT_EQ(b, c.expected) << c.balance << " + " << c.delta;
  }
}

TEST(CatalogueShop, MarksFollowThePairsInOrderAndLeaveOtherEntriesAlone) {
  // 0: tent; 1: flat; 2: tent and flat (the flat pair comes last and decides); 3: neither;
  // 4: tent again (two entries with the same grant are marked together).
  std::vector<Entry> catalogue = {{"", true, false},
                                  {"", false, true},
                                  {"", true, true},
                                  {"", false, false},
                                  {"", true, false}};
  struct Case {
    bool tent, flat;
    const char* states;
  } cases[] = {
      {false, false, "SSS-S"},
      {true, false, "BSS-B"},
      {false, true, "SBB-S"},
      {true, true, "BBB-B"},
  };
  for (const Case& c : cases) {
    // A fresh panel for each case, since marks left by the previous one would hide an entry that
    // the refresh failed to touch.
    Panel panel(catalogue.size());
    ThingsController things;
    things.Tent = c.tent;
    things.Flat = c.flat;
    CatalogueShop shop(nullptr, nullptr, &things);
    // RefreshMarks only chooses which callback gets an index, and the callbacks change the
    // widgets. With the tent alone owned, entry 2 is bought by the first pair and put back on sale
    // by the second, so it ends as "S". Entry 3 matches no pair, gets no callback and stays "-".
    shop.RefreshMarks(
        catalogue, kPairs,
        [&](int32_t i) {
          CatalogueShop::ShowBought(panel.buttons, panel.prices, i, panel.marks[i],
                                    panel.markTexts[i], "Bought");
        },
        [&](int32_t i) {
          CatalogueShop::ShowForSale(panel.buttons, panel.prices, i, panel.marks[i]);
          panel.markTexts[i]->SetText("for sale");
        });
    std::string states;
    for (size_t i = 0; i < catalogue.size(); ++i) states += panel.State(i);
    EXPECT_EQ(states, c.states) << "tent " << c.tent << ", flat " << c.flat;
  }
}

TEST(CatalogueShop, ARefreshWithoutARegistryChangesNothing) {
  // The entry names a grant, so with a registry one of the two callbacks would run. Both feed the
  // same counter, so zero rules out either.
  std::vector<Entry> catalogue = {{"", true, false}};
  int calls = 0;
  CatalogueShop(nullptr, nullptr, nullptr)
      .RefreshMarks(
          catalogue, kPairs, [&](int32_t) { ++calls; }, [&](int32_t) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(CatalogueShop, ShortOrIncompleteWidgetArraysAreSkipped) {
  std::vector<Entry> catalogue = {
      {"10 руб.", false, false}, {"20 руб.", false, false}, {"30 руб.", false, false}};
  Panel panel(2);
  panel.prices[1] = nullptr;  // a slot the scene left unset
  CatalogueShop::RefreshPrices(catalogue, panel.prices);
  EXPECT_EQ(panel.prices[0]->text(), "10 руб.");  // and entry 2, past the array, is skipped

  // Entry 2 has no widgets at all; entry 1 has no price text.
  CatalogueShop::ShowBought(panel.buttons, panel.prices, 2, nullptr, nullptr, "Bought");
  CatalogueShop::ShowBought(panel.buttons, panel.prices, 1, panel.marks[1], nullptr, "Bought");
  // The missing price text and mark text do not stop the widgets that do exist from being
  // switched.
  EXPECT_FALSE(panel.buttons[1]->interactable());
  EXPECT_TRUE(panel.marks[1]->activeSelf());
  CatalogueShop::ShowForSale(panel.buttons, panel.prices, -1, nullptr);
  CatalogueShop::ShowForSale(panel.buttons, panel.prices, 1, panel.marks[1]);
  EXPECT_TRUE(panel.buttons[1]->interactable());
  EXPECT_FALSE(panel.marks[1]->activeSelf());
}

// A refresh writes the text each time, whatever the widget held before. Without a third argument
// the text is costText, and a callable replaces that choice, as a shop with texts in several
// languages needs.
TEST(CatalogueShop, PricesComeFromTheChosenTextAndOverwriteStrayWrites) {
  std::vector<Entry> catalogue = {{"5 руб.", false, false}, {"7 руб.", false, false}};
  Panel panel(2);
  panel.prices[0]->SetText("written by someone else");
  CatalogueShop::RefreshPrices(catalogue, panel.prices);
  EXPECT_EQ(panel.prices[0]->text(), "5 руб.");
  EXPECT_EQ(panel.prices[1]->text(), "7 руб.");
  CatalogueShop::RefreshPrices(catalogue, panel.prices,
                               [](const Entry& e) { return "[" + e.costText + "]"; });
  EXPECT_EQ(panel.prices[1]->text(), "[7 руб.]");
}

// With three entries, 2 is the last valid index and 3 the first refused. The result points into
// the catalogue itself and is no copy, so it is valid only while the vector keeps its storage.
// CatalogueShop::Entry is a lookup function, distinct from the Entry record above.
TEST(CatalogueShop, AnIndexOutsideTheCatalogueFindsNoEntry) {
  probe::TestServices game;
  std::vector<Entry> catalogue(3);
  for (int32_t index :
       {-1, 3, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(CatalogueShop::Entry(game.services, catalogue, index, "Test.Buy"), nullptr) << index;
  EXPECT_EQ(CatalogueShop::Entry(game.services, catalogue, 2, "Test.Buy"), &catalogue[2]);
}

TEST(CatalogueShop, GrantsSetOnlyTheFlagsTheEntryNames) {
  ThingsController things;
  CatalogueShop shop(nullptr, nullptr, &things);
  shop.Grant(Entry{"", false, true}, kPairs);
  EXPECT_FALSE(things.Tent);
  EXPECT_TRUE(things.Flat);
  EXPECT_TRUE(shop.Owns(&ThingsController::Flat));
  // Without a registry nothing counts as owned, and asking is still allowed.
  EXPECT_FALSE(CatalogueShop(nullptr, nullptr, nullptr).Owns(&ThingsController::Flat));
}

// The third row fails both tests, with 149 against 150 and an unmet requirement, and expects "no
// money", which pins the order. A price of -5 is refused even when the requirement holds;
// otherwise the purchase would raise 500 to 505. A refusal must leave both the money and the flags
// as they were.
TEST(CatalogueShop, APurchaseTestsFundsFirstThenRequirementsThenPaysAndGrants) {
  struct Case {
    const char* what;
    int64_t money;
    int32_t cost;
    game::Requirement requirement;
    bool bought;
    const char* status;
  } cases[] = {
      {"money equal to the price is enough", 150, 150, {}, true, "- 150 руб."},
      {"a free entry is still reported", 0, 0, {}, true, "- 0 руб."},
      {"funds come before every requirement", 149, 150, {false, "no tent"}, false, "no money"},
      {"an unmet requirement shows its message", 500, 150, {false, "no tent"}, false, "no tent"},
      {"an unmet requirement may be silent", 500, 150, {false, ""}, false, ""},
      {"a negative price is an unmet requirement", 500, -5, {true, "no tent"}, false, "no tent"},
      {"a negative price with no message of its own", 500, -5, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::GameController game;
    game.HaventEnoughMoney = "no money";
    game.CurrencyRUB = " руб.";
    game.MoneyValue = c.money;
    ThingsController things;
    platform::Object status("statusBox", "text");
    CatalogueShop shop(&game, &status, &things);
    EXPECT_EQ(shop.Buy(Entry{"", true, false}, c.cost, kPairs, c.requirement), c.bought);
    EXPECT_EQ(game.MoneyValue, c.bought ? c.money - c.cost : c.money);
    EXPECT_EQ(things.Tent, c.bought);
    EXPECT_FALSE(things.Flat) << "only the entry's own grants";
    EXPECT_EQ(status.text(), c.status);
    // An empty message must not start the animation at all, so the count stays 0 for the silent
    // refusals.
    EXPECT_EQ(status.playCount(), *c.status ? 1u : 0u) << "a message restarts the animation";
  }
}

TEST(CatalogueShop, DollarsAreTestedAndTakenLikeRoubles) {
  game::GameController game;
  game.HaventEnoughMoney = "no money";
  game.CurrencyDOLLAR = "$";
  game.DollarsValue = 50;
  platform::Object status("statusBox", "text");
  CatalogueShop shop(&game, &status);
  EXPECT_FALSE(shop.CanPayDollars(51));
  EXPECT_EQ(status.text(), "no money");
  // The check leaves the balance alone and PayDollars does the taking, so 50 is still there for
  // the next line.
  EXPECT_TRUE(shop.CanPayDollars(50));
  shop.PayDollars(50);
  EXPECT_EQ(game.DollarsValue, 0);
  EXPECT_EQ(status.text(), "- 50$");
  // TakeDollars subtracts without testing the sign: 0 - (-7) = 7. Refusing negative prices is
  // therefore up to the caller, as Buy does.
  shop.TakeDollars(-7);
  EXPECT_EQ(game.DollarsValue, 7) << "a negative price adds";
}

TEST(CatalogueShop, AShopWithoutGameStateDoesNothing) {
  platform::Object status("statusBox", "text");
  CatalogueShop shop(nullptr, &status);
  EXPECT_FALSE(shop.ready());
  // A price of 0 would pass any funds test, so false here can only come from the missing game
  // state. The status widget is present, yet it must stay empty.
  EXPECT_FALSE(shop.CanPayRoubles(0));
  EXPECT_FALSE(shop.Buy(Entry{}, 0, kPairs));
  shop.PayRoubles(10);
  EXPECT_EQ(status.text(), "");
}

}  // namespace
