// The meal and drinks shop and the health shop sell alike: an ordinary entry costs roubles, lets a
// quarter-day pass and applies its five effects; a subscription (the secret drink, the bar, the
// gym, the personal trainer) is bought once with dollars and from then on runs every day.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/GameController.h"
#include "core/ThingsController.h"
#include "shops/CatalogueShop.h"
#include "shops/Specifications.h"

namespace game {

// An entry switch that makes the entry a subscription, the shop's own run switch, and the
// possession it confers.
template <class Entry>
struct Subscription {
  bool Entry::*entrySwitch;
  bool* purchased;
  bool ThingsController::*possession;
};

// `effect(isRandom, isPlus, target)` applies one effect of the entry through Specifications.
template <class Entry, class Effect>
void SellConsumable(CatalogueShop& shop, GameController& game, ThingsController* things, Entry& e,
                    Effect effect, std::initializer_list<Subscription<Entry>> subscriptions) {
  const int32_t cost = e.cost;
  const int32_t costDollar = e.costDollar;
  bool isSubscription = false;
  for (const auto& s : subscriptions) isSubscription = isSubscription || e.*s.entrySwitch;

  // Under the rule that a purchase needs every currency it asks for, a subscription short of
  // either is refused before any of it happens.
  if (isSubscription && game.rules.purchaseNeedsEveryCurrency) {
    if (!shop.CanPayRoubles(cost)) return;
    if (costDollar < 0 || game.DollarsValue <= costDollar) {
      shop.Show(game.HaventEnoughMoney);
      return;
    }
  }

  // Roubles. Too few of them still leaves the dollar purchase below to run.
  if (shop.CanPayRoubles(cost)) {
    game.DayLive(1);
    if (!isSubscription) {
      const bool isRandom = cost >= 0 && e.anyRandom();
      shop.TakeRoubles(cost);
      if (cost >= 1) shop.Show(CatalogueShop::Charge(cost, game.CurrencyRUB));
      effect(isRandom, e.HealthPlus, methods::healthbar);
      effect(isRandom, e.SatietyPlus, methods::satietybar);
      effect(isRandom, e.MoodPlus, methods::moodbar);
      effect(isRandom, e.BottlesPlus, methods::bottles);
      effect(isRandom, e.MoneyPlus, methods::rubble);
    }
  }

  // Dollars, for the subscriptions only; more dollars than the price are needed.
  if (costDollar < 0 || game.DollarsValue <= costDollar) return;
  for (const auto& s : subscriptions) {
    if (!(e.*s.entrySwitch)) continue;
    game.DayLive(1);
    *s.purchased = true;
    shop.TakeDollars(costDollar);
    if (things) things->*s.possession = true;
    if (e.ifPriceDollar) {
      // From now on the daily charge is this number.
      e.cost = costDollar;
      shop.Show(CatalogueShop::Charge(costDollar, game.CurrencyDOLLAR));
    }
  }
}

}  // namespace game
