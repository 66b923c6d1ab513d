/*
 * Carries a slot machine pull from payment to prize, and implements the event that links the
 * machine to its reels. OnMachineClick takes the price and starts PullHandle, which marks a prize
 * as owed and fires HandlePulled. Update watches the reels and, once all rest, has CheckResults
 * read their symbols and pay. prizeOwed_ ties a payment to a pull, while resultsChecked keeps
 * Update from evaluating the same stop every frame.
 */
#include "gambling/GambleGame.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/StatusBox.h"
#include "gambling/Row.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

// ---- PullEvent ----------------------------------------------------------------------------------

void PullEvent::Add(const void* owner, Handler handler) {
  // Serials only count up, so Fire can tell an entry from a later one of the same owner.
  handlers_.push_back({nextSerial_++, owner, std::move(handler)});
}

void PullEvent::Remove(const void* owner) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [owner](const Entry& e) { return e.owner == owner; });
  if (it != handlers_.end()) handlers_.erase(it);
}

void PullEvent::Fire() const {
  // A handler may add or remove handlers: call those present now that are still there.
  std::vector<uint64_t> serials;
  // Serials are noted, not iterators, because an Add inside a handler may move the vector's
  // storage. A handler added during this firing is not in the list and waits for the next.
  for (const Entry& e : handlers_) serials.push_back(e.serial);
  for (uint64_t serial : serials) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [serial](const Entry& e) { return e.serial == serial; });
    if (it == handlers_.end()) continue;
    // Called through a copy: a handler that removes its own entry would otherwise destroy itself
    // while running.
    Handler handler = it->handler;
    if (handler) handler();
  }
}

// ---- GambleGame ---------------------------------------------------------------------------------

namespace {

using Prize = GambleGame::Prize;
// Tested in this order; the first symbol that all three reels show wins.
constexpr Prize kPrizes[] = {{"Diamond", 200}, {"Crown", 300},   {"Melon", 600}, {"Bar", 800},
                             {"Seven", 1000},  {"Cherry", 1500}, {"Lemon", 2000}};

}  // namespace

template <class V>
void GambleGame::visit(V& v) {
  v("spinPrice", spinPrice, platform::Domain::Above(0));
  v("statusBox", statusBox);
  v("rows", rows);
  v("prizeText", prizeText);
  v("handle", handle);
  v("prizeValue", prizeValue);
  v("resultsChecked", resultsChecked);
}

template <class V>
void GambleGame::operations(V& v) {
  v("OnMachineClick", &GambleGame::OnMachineClick);
  v("CheckResults", &GambleGame::CheckResults);
}

STREETLIFE_COMPONENT(GambleGame)

int32_t GambleGame::PrizeFor(const std::string& a, const std::string& b, const std::string& c) {
  // Three "Bar" give 800; two "Bar" and a "Melon" match no entry and give 0.
  for (const Prize& p : kPrizes)
    if (a == p.symbol && b == p.symbol && c == p.symbol) return p.value;
  return 0;
}

std::span<const GambleGame::Prize> GambleGame::Prizes() { return kPrizes; }

bool GambleGame::ReelsReady() const {
  return rows.size() == 3 && std::all_of(rows.begin(), rows.end(), [](Row* r) { return r; });
}

// Reads through every pointer, so callers must ask ReelsReady first.
bool GambleGame::AllAtRest() const {
  return std::all_of(rows.begin(), rows.end(), [](Row* r) { return r->rowStopped; });
}

void GambleGame::Start() {
  if (!ReelsReady())
    services().Log("GambleGame " + id() + ": needs three reels in rows, has " +
                   platform::ToText(static_cast<int64_t>(rows.size())) +
                   " (or an unset one); the machine stays still");
}

void GambleGame::Update() {
  if (!ReelsReady()) return;
  // A turning reel wipes the last prize and clears resultsChecked, which lets the next full stop
  // be evaluated.
  if (!AllAtRest()) {
    prizeValue = 0;
    if (prizeText) prizeText->SetActive(false);
    resultsChecked = false;
  }
  // Reels at rest before any pull get here too while resultsChecked is false; the text is shown,
  // but nothing is paid because no prize is owed.
  if (AllAtRest() && !resultsChecked) {
    CheckResults();
    if (prizeText) {
      prizeText->SetActive(true);
      prizeText->SetText("Prize: " + platform::ToText(prizeValue));
    }
  }
}

void GambleGame::OnMachineClick() {
  GameController* g = services().Instance<GameController>();
  if (!g || !ReelsReady()) {
    services().Log("GambleGame.OnMachineClick: no game state or no reels; tap ignored");
    return;
  }
  // The handle's swing counts as part of the spin: a second tap in it would pay for a second pull
  // of reels that are about to turn anyway.
  const bool idle = AllAtRest() && RunningRoutines("PullHandle") == 0;
  // The money must be strictly more than the price: at a price of 50, a player with 50 cannot pull
  // and one with 51 keeps 1.
  if (idle && g->MoneyValue > spinPrice) {
    CatalogueShop::Add(g->MoneyValue, -static_cast<int64_t>(spinPrice));
    StartRoutine("PullHandle", PullHandle());
    return;
  }
  ShowStatus(statusBox, g->HaventEnoughMoney);
}

// Three turns with 0.1 second waits, the pull, then the same turns with the sign reversed. The
// reels therefore get the event about 0.3 seconds after the tap.
platform::Routine GambleGame::PullHandle() {
  for (float angle : {0.0f, 5.0f, 10.0f}) {
    if (handle) handle->Rotate(angle);
    co_await platform::WaitForSeconds(0.1f);
  }
  // Set before the event fires, so that the stop of the reels it starts finds the prize owed.
  prizeOwed_ = true;
  HandlePulled(services()).Fire();
  for (float angle : {0.0f, 5.0f, 10.0f}) {
    if (handle) handle->Rotate(-angle);
    co_await platform::WaitForSeconds(0.1f);
  }
}

void GambleGame::CheckResults() {
  // Also callable by name as an operation, so the reels may not be ready; the prize is then 0.
  prizeValue = 0;
  if (ReelsReady())
    prizeValue = PrizeFor(rows[0]->stoppedSlot, rows[1]->stoppedSlot, rows[2]->stoppedSlot);
  resultsChecked = true;
  // Paid once per pull, however often the stop is evaluated.
  if (prizeOwed_) {
    prizeOwed_ = false;
    if (GameController* g = services().Instance<GameController>()) {
      // A losing line passes through here as well, adding 0 within the SlotResult step.
      LifeStepScope step(g->lifeObserver, LifeStep::SlotResult);
      CatalogueShop::Add(g->MoneyValue, prizeValue);
    }
  }
}

}  // namespace game
