// What every shop panel shares: a catalogue of records configured in the scene, parallel arrays of
// widgets (price text i, button i belong to entry i), price texts and bought marks refreshed every
// frame, and purchases that always run in the same order:
//
//   1. the price is read once, at the start of the handler;
//   2. funds: not enough money shows HaventEnoughMoney and ends the handler; nothing else is
//      checked and nothing else is shown (money equal to the price is enough);
//   3. requirements: a negative price counts as an unmet requirement; a refusal shows the shop's
//      own message (or nothing) and changes nothing;
//   4. payment: the price is taken and "- " + price + currency is shown;
//   5. grants: every possession flag whose grant switch the entry has is set.
//
// A shop stays a component with its own fields and names. It builds a CatalogueShop on the spot
// from its references and calls the steps it needs, in the order its rules give:
//
//   void TransportController::BuyBtton(int32_t index) {
//     CatalogueShop shop(gameController, statusBox, thingsController);
//     const ItemTransport* e =
//         shop.Entry(services(), shopTransport, index, "TransportController.BuyBtton");
//     if (!e) return;
//     const int32_t cost = e->cost;
//     if (!shop.CanPayRoubles(cost)) return;
//     if (e->buyTent)
//       shop.Settle(*e, cost, kGrants, {thingsController->Tent, gameController->BuyTent});
//     ...
//   }
//   void TransportController::ifTrue() {
//     CatalogueShop(gameController, statusBox, thingsController)
//         .RefreshMarks(shopTransport, kGrants, [this](int32_t i) { PurchasedTrue(i); },
//                       [this](int32_t i) { PurchasedFalse(i); });
//   }
//
// where `kGrants` is the shop's ordered list of (possession flag, grant switch) pairs, e.g.
// `{{&ThingsController::Sneakers, &ItemTransport::sneakers}, ...}`; the same list drives the
// bought marks and the grants, so the two never disagree.
//
// Faults of the scene or of a console command never crash a shop: an index outside the catalogue
// does nothing and writes a debug line naming the operation; widgets missing from a short array, or
// left unset, are skipped; a shop whose game reference is unset does nothing. Balances move by
// saturating at the limits of their type, never by wrapping (a wrap would be signed overflow and
// would turn a fortune into a debt).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "frontend/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/KeptText.h"
#include "platform/NumberText.h"
#include "platform/Object.h"
#include "platform/Services.h"

namespace game {

// A possession flag of the registry and the switch of an entry that names it. As a grant: an
// entry with `entrySwitch` set confers `possession` when bought, and shows as bought while
// `possession` is set. As a requirement: an entry with `entrySwitch` set needs `possession`.
template <class Item>
struct FlagPair {
  bool ThingsController::*possession;
  bool Item::*entrySwitch;
};

template <class Item>
using FlagPairs = std::initializer_list<FlagPair<Item>>;

// The outcome of a shop's own requirement test: met, or not met with the message to show (an
// empty message refuses silently).
struct Requirement {
  bool met = true;
  std::string refusal;
};

class CatalogueShop {
 public:
  CatalogueShop(GameController* gameController, platform::Object* statusBox,
                ThingsController* thingsController = nullptr)
      : game_(gameController), statusBox_(statusBox), things_(thingsController) {}

  // ---- Entries ---------------------------------------------------------------------------------

  // Entry `index`, or null (with a debug line "<where>: no entry <index> of <count>") when the
  // index is outside the catalogue.
  template <class Item>
  static Item* Entry(const platform::Services& services, std::vector<Item>& catalogue,
                     int32_t index, const char* where) {
    if (index >= 0 && static_cast<size_t>(index) < catalogue.size())
      return &catalogue[static_cast<size_t>(index)];
    services.Log(std::string(where) + ": no entry " + platform::ToText(index) + " of " +
                 platform::ToText(static_cast<int64_t>(catalogue.size())));
    return nullptr;
  }

  // Widget i of an array, or null when the array is shorter or the slot is unset.
  static platform::Object* At(const std::vector<platform::Object*>& widgets, int32_t i);

  // ---- Every frame -----------------------------------------------------------------------------

  // Price text i := textOf(entry i), for every entry. Runs every frame, so a price text written by
  // anything else is put right within a frame.
  template <class Item, class TextOf>
  static void RefreshPrices(const std::vector<Item>& catalogue,
                            const std::vector<platform::Object*>& priceTexts, TextOf textOf) {
    for (size_t i = 0; i < catalogue.size(); ++i)
      if (platform::Object* text = At(priceTexts, static_cast<int32_t>(i)))
        text->SetText(textOf(catalogue[i]));
  }
  // The usual case: the entry's `costText`, written by the scene author with its currency.
  template <class Item>
  static void RefreshPrices(const std::vector<Item>& catalogue,
                            const std::vector<platform::Object*>& priceTexts) {
    RefreshPrices(catalogue, priceTexts,
                  [](const Item& e) -> const std::string& { return e.costText; });
  }

  // The text of the shops that keep a price text per language: `neither` when no language flag
  // is set, the Russian text when RULang is, and the English one when ENLang is (the
  // English wins when both are set). It is one of the three, not a copy: prices are shown every
  // frame.
  static const std::string& ByLanguage(const platform::Services& services,
                                       const std::string& russian, const std::string& english,
                                       const std::string& neither);

  // The bought marks, from the possession flags. For each pair in order, every entry with the
  // pair's switch gets bought(i) while the flag is set, forSale(i) while it is not. Entries with
  // none of the switches are never touched; an entry with several is handled once per pair, so
  // the last pair decides. Does nothing without a registry.
  template <class Item, class Bought, class ForSale>
  void RefreshMarks(const std::vector<Item>& catalogue, FlagPairs<Item> pairs, Bought bought,
                    ForSale forSale) const {
    if (!things_) return;
    for (const FlagPair<Item>& pair : pairs) {
      const bool owned = things_->*pair.possession;
      for (size_t i = 0; i < catalogue.size(); ++i) {
        if (!(catalogue[i].*pair.entrySwitch)) continue;
        if (owned)
          bought(static_cast<int32_t>(i));
        else
          forSale(static_cast<int32_t>(i));
      }
    }
  }

  // The possession flags of every pair of `lists`, one bit each in order (none without a
  // registry): what the bought marks are made from, so what a shop's kept frame step reads.
  template <class Item, class... More>
  uint64_t Owned(FlagPairs<Item> pairs, More... lists) const {
    uint64_t bits = 0;
    int bit = 0;
    for (FlagPairs<Item> list : {pairs, lists...})
      for (const FlagPair<Item>& pair : list) {
        if (Owns(pair.possession) && bit < 64) bits |= uint64_t{1} << bit;
        ++bit;
      }
    return bits;
  }

  // Names, for a kept frame step (platform::KeptStep), every object the refresh of prices and
  // marks writes: each button and price text, and the marks of each entry (`marks` are the
  // entry's members that point at them).
  template <class Keep, class Item, class... Marks>
  static void KeepWidgets(Keep& keep, const std::vector<Item>& catalogue,
                          const std::vector<platform::Object*>& buttons,
                          const std::vector<platform::Object*>& priceTexts, Marks... marks) {
    keep(buttons);
    keep(priceTexts);
    for (const Item& e : catalogue) (keep(e.*marks), ...);
  }

  // The per-frame step of a shop whose entries each have a bought mark and its text: its
  // updateCosts() and ifTrue() (its prices and marks) run only when what it writes may differ from
  // the screen (platform::KeptStep) — the possessions of `pairs` or the bought text changed, or a
  // widget of the catalogue no longer holds what the last refresh left.
  using KeptRefresh = platform::KeptStep<uint64_t, std::string>;
  template <class Shop, class Item>
  void KeepRefreshed(KeptRefresh& kept, Shop& shop, const std::vector<Item>& catalogue,
                     const std::vector<platform::Object*>& buttons,
                     const std::vector<platform::Object*>& priceTexts, FlagPairs<Item> pairs,
                     platform::Object* Item::*mark, platform::Object* Item::*markText) const {
    kept.Run(
        [&shop] {
          shop.updateCosts();
          shop.ifTrue();
        },
        [&](auto& keep) { KeepWidgets(keep, catalogue, buttons, priceTexts, mark, markText); },
        Owned(pairs), BoughtText());
  }

  // The same for a shop with a price text per language and marks of its own (`marks`, and
  // `owned` from the possessions they show): the language is an input too.
  using KeptRefreshByLanguage = platform::KeptStep<uint64_t, std::string, bool, bool>;
  template <class Shop>
  void KeepRefreshed(KeptRefreshByLanguage& kept, Shop& shop,
                     const std::vector<platform::Object*>& buttons,
                     const std::vector<platform::Object*>& priceTexts, uint64_t owned,
                     std::initializer_list<const platform::Object*> marks) const {
    kept.Run(
        [&shop] {
          shop.updateCosts();
          shop.ifTrue();
        },
        [&](auto& keep) {
          keep(buttons);
          keep(priceTexts);
          for (const platform::Object* mark : marks) keep(mark);
        },
        owned, BoughtText(), ENLang(shop.services()), RULang(shop.services()));
  }

  // PurchasedTrue of entry i: button i stops responding, price text i is hidden, the bought mark
  // is shown and its text (a null `markText` is skipped) reads `text`.
  static void ShowBought(const std::vector<platform::Object*>& buttons,
                         const std::vector<platform::Object*>& priceTexts, int32_t i,
                         platform::Object* mark, platform::Object* markText,
                         const std::string& text);
  // PurchasedFalse of entry i: button i responds, price text i is shown, the bought mark hidden.
  static void ShowForSale(const std::vector<platform::Object*>& buttons,
                          const std::vector<platform::Object*>& priceTexts, int32_t i,
                          platform::Object* mark);

  // ---- A purchase, step by step ----------------------------------------------------------------

  // False when the shop has no game state to work on (a scene that left `gameController` unset).
  bool ready() const { return game_ != nullptr; }

  // Funds. True when MoneyValue (DollarsValue) is at least `cost`; otherwise the HaventEnoughMoney
  // message is shown and the caller ends its handler.
  bool CanPayRoubles(int32_t cost) const;
  bool CanPayDollars(int32_t cost) const;

  // Payment. Takes `cost` (a negative cost adds) and shows "- " + cost + CurrencyRUB
  // (CurrencyDOLLAR). The Take variants take without a message.
  void PayRoubles(int32_t cost) const;
  void PayDollars(int32_t cost) const;
  void TakeRoubles(int32_t cost) const;
  void TakeDollars(int32_t cost) const;

  // A subscription's day (the gym, the trainer, the secret drink): the fee taken whatever the
  // balance (a debt starts the end-of-life countdown), its effect on the bars, then the charge
  // shown as Pay does.
  enum class Currency { Roubles, Dollars };
  void ChargeSubscription(Currency currency, int32_t fee, float health, float satiety,
                          float mood) const;

  // Grants: sets every possession flag of `pairs` whose switch `entry` has.
  template <class Item>
  void Grant(const Item& entry, FlagPairs<Item> pairs) const {
    if (!things_) return;
    for (const FlagPair<Item>& pair : pairs)
      if (entry.*pair.entrySwitch) things_->*pair.possession = true;
  }

  // Steps 3 to 5 for a price already read and funds already tested: refused when `cost` is
  // negative or `requirement` is not met (its message shown, nothing paid or granted); otherwise
  // the payment in roubles and the grants. True when the entry was bought.
  template <class Item>
  bool Settle(const Item& entry, int32_t cost, FlagPairs<Item> grants,
              const Requirement& requirement = {}) const {
    if (!game_) return false;
    if (cost < 0 || !requirement.met) {
      if (!requirement.refusal.empty()) Show(requirement.refusal);
      return false;
    }
    PayRoubles(cost);
    Grant(entry, grants);
    return true;
  }

  // The whole purchase in roubles, steps 2 to 5, for a shop that follows the order exactly: funds,
  // then Settle. `cost` is the price the handler read at its start.
  template <class Item>
  bool Buy(const Item& entry, int32_t cost, FlagPairs<Item> grants,
           const Requirement& requirement = {}) const {
    return CanPayRoubles(cost) && Settle(entry, cost, grants, requirement);
  }

  // Whether `possession` of the registry is set (false without a registry).
  bool Owns(bool ThingsController::*possession) const { return things_ && things_->*possession; }

  // Sets the status box's text and restarts its animation; a second message in the same handler
  // replaces the first.
  void Show(const std::string& message) const;

  // The text of a bought mark ("" when the shop is not ready()).
  const std::string& BoughtText() const;

  // The message table of the game state (null when the shop is not ready()).
  const GameController* messages() const { return game_; }

  // ---- Message composition ---------------------------------------------------------------------

  // sign + amount in plain decimal (no digit grouping, a "-" of its own for negatives) + the
  // currency text directly, with no space added: Compose("- ", 150, " руб.") is "- 150 руб.".
  static std::string Compose(const std::string& sign, int64_t amount, const std::string& currency);
  // The payment message: "- " + amount + currency.
  static std::string Charge(int64_t amount, const std::string& currency) {
    return Compose("- ", amount, currency);
  }

  // ---- Balances --------------------------------------------------------------------------------

  // balance + delta, held at the limits of the balance's type.
  static void Add(int64_t& balance, int64_t delta);
  static void Add(int32_t& balance, int64_t delta);

 private:
  GameController* game_;
  platform::Object* statusBox_;
  ThingsController* things_;
};

}  // namespace game
