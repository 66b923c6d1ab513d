/*
 * Fills the odds panel's text objects with the chances and expected roubles for the slot machine,
 * the wheel and the actions that risk arrest. Opening the panel clears the remembered inputs and
 * refreshes at once; after that each update refreshes again while the panel is active. A refresh
 * gathers the live state into one string and stops if that equals the last one. Otherwise it has
 * the odds functions work out the figures, puts them into localized texts and writes the lines.
 * While a reel or the wheel turns, the figures already shown are kept.
 */
#include "gambling/OddsView.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "app/Game.h"
#include "core/GameController.h"
#include "core/Journal.h"
#include "core/Localized.h"
#include "core/Texts.h"
#include "core/ThingsController.h"
#include "frontend/MenuController.h"
#include "gambling/GambleGame.h"
#include "gambling/Odds.h"
#include "gambling/Row.h"
#include "gambling/Wheel.h"
#include "platform/DebugLog.h"
#include "platform/Localization.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "shops/HealthController.h"
#include "shops/JobController.h"
#include "shops/MealDrinksController.h"
#include "shops/Specifications.h"

namespace game {

// inputs_ is left out of this list: it only remembers what the panel was last filled from, and
// OpenOdds empties it.
template <class V>
void OddsView::visit(V& v) {
  v("gameController", gameController);
  v("thingsController", thingsController);
  v("gambleGame", gambleGame);
  v("wheel", wheel);
  v("mealDrinksController", mealDrinksController);
  v("healthController", healthController);
  v("jobController", jobController);
  v("journal", journal);
  v("mealStealIndex", mealStealIndex);
  v("healthStealIndex", healthStealIndex);
  v("panel", panel);
  v("slotLines", slotLines);
  v("slotReturn", slotReturn);
  v("slotNet", slotNet);
  v("wheelLines", wheelLines);
  v("wheelReturn", wheelReturn);
  v("wheelNet", wheelNet);
  v("foodTheft", foodTheft);
  v("medicineTheft", medicineTheft);
  v("shiftLines", shiftLines);
}

template <class V>
void OddsView::operations(V& v) {
  v("OpenOdds", &OddsView::OpenOdds);
  v("CloseOdds", &OddsView::CloseOdds);
}

STREETLIFE_COMPONENT(OddsView)

namespace {

// Refresh passes "Odds.Pulls" and "Odds.Spins" to Plural as bare stems, so their three forms are
// listed here instead. A key used below but not listed would escape the startup check.
const char* const kKeys[] = {
    "Odds.SlotLine",   "Odds.SlotReturn", "Odds.WheelLine", "Odds.WheelReturn",
    "Odds.Refused",    "Odds.Theft",      "Odds.Shift",     "Odds.NeedRespect",
    "Odds.Unchecked",  "Odds.LifeNet",    "Odds.Pulls.One", "Odds.Pulls.Few",
    "Odds.Pulls.Many", "Odds.Spins.One",  "Odds.Spins.Few", "Odds.Spins.Many"};

std::string Fill(const platform::Services& services, const std::string& key,
                 std::initializer_list<std::pair<std::string, std::string>> values) {
  return FillText(services, "OddsView", key, values);
}

// A symbol by the name the reels show it under in the player's language.
std::string SymbolName(const std::string& symbol, const platform::Object* reel) {
  return reel ? Row::NameOn(*reel, symbol) : symbol;
}

// Activating matters as much as the text: a line hidden by an earlier refresh comes back here. A
// null object is skipped, so a panel may lack some of its lines.
void Put(platform::Object* o, const std::string& text) {
  if (!o) return;
  o->SetText(text);
  o->SetActive(true);
}

// "This life so far: 12 pulls, -150 ₽": how often the game was paid for and what it brought,
// prizes less prices.
std::string LifeNetText(const platform::Services& services, const MoneyFlow& flow,
                        const std::string& countKey) {
  // Plural picks the word form for the number, then the number is put into it. The call is
  // qualified because the three-argument Fill above hides the one in game.
  const std::string count =
      game::Fill(Plural(services, countKey, flow.times), platform::ToText(flow.times));
  return Fill(services, "Odds.LifeNet", {{"count", count}, {"net", Signed(flow.NetRoubles())}});
}

std::string CheckTextKeys(const platform::Services& services) {
  return MissingTexts(services, OddsView::TextKeys(), "the odds view's");
}

// The comma expression lets a constant's initializer make the registration during static
// initialization; the value true itself has no use.
const bool kTextCheck = (platform::AddStartupCheck(CheckTextKeys), true);

}  // namespace

const std::vector<std::string>& OddsView::TextKeys() {
  static const std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys));
  return keys;
}

void OddsView::OpenOdds() {
  if (!panel) return;
  panel->SetActive(true);
  // An empty string gets Refresh past both of its early returns, so a panel opened in mid-spin is
  // still filled once.
  inputs_.clear();
  Refresh();
}

void OddsView::CloseOdds() {
  if (panel) panel->SetActive(false);
}

void OddsView::Update() {
  if (panel && panel->activeInHierarchy()) Refresh();
}

// Works in three stages: read the state, compare it with the last one, write the lines. A missing
// source leaves its own lines as they were; only a missing gameController stops everything, since
// money and respect come from it.
void OddsView::Refresh() {
  if (!gameController) return;
  const bool russian = RULang(services());
  const int64_t money = gameController->MoneyValue;
  const int32_t respect = gameController->RespectValue;
  const bool amulet = thingsController && thingsController->Amulet;

  // All three reels or none: haveReels also guards every later use of rows[0] and its reel.
  std::array<float, 3> reels{};
  bool haveReels = gambleGame && gambleGame->rows.size() == 3;
  for (size_t i = 0; haveReels && i < 3; ++i) {
    if (!gambleGame->rows[i] || !gambleGame->rows[i]->reel)
      haveReels = false;
    else
      reels[i] = gambleGame->rows[i]->reel->y();
  }
  const double wheelAngle = wheel && wheel->wheel ? wheel->wheel->eulerZ() : 0;
  // The figures are those of the next pull and spin: while the reels or the wheel turn, the ones
  // shown stand (and working them out on every step of the spin would cost the frame).
  bool turning = wheel && !wheel->spinAllowed;
  // One moving part holds back the whole panel, arrest lines included. Both flags start false and
  // turn true in Row::Awake and Wheel::Start, so a machine not yet started counts as turning.
  for (size_t i = 0; haveReels && i < 3; ++i) turning = turning || !gambleGame->rows[i]->rowStopped;
  if (turning && !inputs_.empty()) return;

  // The separators keep neighbouring numbers apart: money 12 with respect 3 gives "12|3", not the
  // "123" that 1 and 23 would also give. Only the first reel's label is needed, because the symbol
  // names are taken from that reel. A value left out of this string does not refresh the panel
  // when it changes.
  std::string inputs = services().localization().language() + "|" +
                       (haveReels ? gambleGame->rows[0]->reel->label : "") + "|" +
                       platform::ToText(money) + "|" + platform::ToText(respect) + "|" +
                       (amulet ? "a" : "-");
  if (haveReels)
    for (float y : reels) inputs += "|" + platform::ToText(y);
  if (gambleGame) inputs += "|" + platform::ToText(gambleGame->spinPrice);
  if (wheel)
    inputs += "|" + platform::ToText(wheelAngle) + "|" + platform::ToText(wheel->wheelPrice);
  // The money alone would not do: a pull whose prize equals its price leaves it unchanged but
  // raises the count.
  if (journal) {
    const MoneyFlow& slot = journal->totals.Of(Source::Slot);
    const MoneyFlow& spins = journal->totals.Of(Source::Wheel);
    for (int64_t n : {slot.times, slot.roublesIn, slot.roublesOut, spins.times, spins.roublesIn,
                      spins.roublesOut})
      inputs += "|" + platform::ToText(n);
  }
  if (inputs == inputs_) return;
  inputs_ = inputs;

  const auto percent = [&](const odds::Chance& c) { return odds::PercentText(c, russian); };
  const auto amount = [&](const odds::Amount& a) { return odds::AmountText(a, russian); };

  if (haveReels) {
    // The odds depend on where the reels stand. From -3.5, a draw of 60 makes 90 steps; the strip
    // repeats after 21, which leaves 6 steps down, to Cherry at 0.25. Draws 79 to 81 round to 81
    // and end there too, so Cherry has 4 of 40 draws, and three Cherries from three such reels 64
    // of 64,000, or 0.10%.
    const odds::SlotOdds slot = odds::SlotOddsFor(reels, gambleGame->spinPrice, money);
    for (size_t i = 0; i < slotLines.size(); ++i) {
      // Spare text objects are hidden; prizes beyond the last object are not shown.
      if (i >= slot.lines.size()) {
        if (slotLines[i]) slotLines[i]->SetActive(false);
        continue;
      }
      const odds::SlotLine& line = slot.lines[i];
      Put(slotLines[i], Fill(services(), "Odds.SlotLine",
                             {{"symbol", SymbolName(line.symbol, gambleGame->rows[0]->reel)},
                              {"chance", percent(line.chance)},
                              {"prize", platform::ToText(line.prize)}}));
    }
    const std::string price = platform::ToText(gambleGame->spinPrice);
    // Money equal to the price is refused too, as it has to be above it.
    Put(slotReturn, slot.allowed ? Fill(services(), "Odds.SlotReturn",
                                        {{"price", price}, {"value", amount(slot.expectedReturn)}})
                                 : Fill(services(), "Odds.Refused", {{"price", price}}));
  }

  if (journal) {
    Put(slotNet, LifeNetText(services(), journal->totals.Of(Source::Slot), "Odds.Pulls"));
    Put(wheelNet, LifeNetText(services(), journal->totals.Of(Source::Wheel), "Odds.Spins"));
  }

  if (wheel) {
    const odds::WheelOdds w = odds::WheelOddsFor(wheelAngle, wheel->wheelPrice, money);
    for (size_t i = 0; i < wheelLines.size(); ++i) {
      if (i >= w.sectors.size()) {
        if (wheelLines[i]) wheelLines[i]->SetActive(false);
        continue;
      }
      Put(wheelLines[i],
          Fill(services(), "Odds.WheelLine",
               {{"sector", w.sectors[i].text}, {"chance", percent(w.sectors[i].chance)}}));
    }
    const std::string price = platform::ToText(wheel->wheelPrice);
    // The text names the money because a loss stops at zero. With 30,000 and a price of 1,000, the
    // -50,000 sector takes the remaining 29,000, a change of -30,000 and not -51,000.
    Put(wheelReturn, w.allowed ? Fill(services(), "Odds.WheelReturn",
                                      {{"price", price},
                                       {"money", platform::ToText(money)},
                                       {"value", amount(w.expectedChange)}})
                               : Fill(services(), "Odds.Refused", {{"price", price}}));
  }

  // Refusal is tested first, so a refused action shows no chance. A risky shift below
  // kArrestRespect gets the unchecked text in place of a percentage.
  const auto arrestText = [&](const std::string& key, const std::string& name, odds::Risk risk,
                              int32_t entryOdds) {
    const odds::ArrestOdds a = odds::ArrestOddsFor(risk, entryOdds, respect, money);
    if (a.refused) return Fill(services(), "Odds.NeedRespect", {{"name", name}});
    if (risk == odds::Risk::RiskyShift && respect < Specifications::kArrestRespect)
      return Fill(services(), "Odds.Unchecked", {{"name", name}});
    return Fill(services(), key,
                {{"name", name},
                 {"chance", percent(a.fine)},
                 {"fine", platform::ToText(a.fineAmount)},
                 {"value", amount(a.expectedFine)}});
  };
  // A theft takes the amulet's odds once the hero wears it.
  if (mealDrinksController && mealStealIndex >= 0 &&
      static_cast<size_t>(mealStealIndex) < mealDrinksController->shopMealDrinks.size()) {
    const Item& e = mealDrinksController->shopMealDrinks[static_cast<size_t>(mealStealIndex)];
    Put(foodTheft, arrestText("Odds.Theft", e.name, odds::Risk::FoodTheft,
                              amulet ? Specifications::kAmuletOdds : e.arrest));
  }
  if (healthController && healthStealIndex >= 0 &&
      static_cast<size_t>(healthStealIndex) < healthController->shopHealth.size()) {
    const ItemHealth& e = healthController->shopHealth[static_cast<size_t>(healthStealIndex)];
    Put(medicineTheft, arrestText("Odds.Theft", e.name, odds::Risk::MedicineTheft,
                                  amulet ? Specifications::kAmuletOdds : e.arrest));
  }
  size_t line = 0;
  if (jobController)
    for (const JobItem& j : jobController->shopJob) {
      if (j.arrest < 1 || line >= shiftLines.size()) continue;
      // A shift keeps the job's own arrest value even when the amulet is worn, unlike the thefts
      // above.
      Put(shiftLines[line++], arrestText("Odds.Shift", j.name, odds::Risk::RiskyShift, j.arrest));
    }
  for (; line < shiftLines.size(); ++line)
    if (shiftLines[line]) shiftLines[line]->SetActive(false);
}

}  // namespace game
