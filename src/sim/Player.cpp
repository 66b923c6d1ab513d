/*
 * Plays the game through its own interface: objects are looked up by id and pressed, and frames of
 * a sixtieth of a second are run between presses. The hero, the bars and the end screen are then
 * read back as the result. StartNewLife comes first, because it brings the hero into being and
 * records the year that quarterDays counts from. Pointers into the scene are cached and dropped
 * whenever the scene changes. What a press changes and what a frame changes are tallied apart, so
 * a caller can tell a deal from the passing of time.
 */
#include "sim/Player.h"

#include <algorithm>
#include <utility>

#include "core/GameController.h"
#include "core/Journal.h"
#include "core/ThingsController.h"
#include "market/TradeController.h"
#include "platform/DebugLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sim {

namespace {

// A frame at the shells' own pace: the countdowns the game runs in seconds see the time a player
// at 60 frames a second would give them.
constexpr float kFrame = 1.0f / 60.0f;

struct PanelButtons {
  const char* panel;
  const char* open;
};
// Only the opening button needs a table; ClosePanel builds the closing button's id from the
// panel's, as in "panelJobClose".
constexpr PanelButtons kPanels[] = {
    {"panelTrade", "btnTrade"},
    {"panelMealandDrinks", "btnMealandDrinks"},
    {"panelHealth", "btnHealth"},
    {"panelJob", "btnJob"},
    {"panelTransport", "btnTransport"},
    {"panelTheProperty", "btnTheProperty"},
    {"panelGambleGames", "btnGambleGames"},
    {"panelCourse", "btnCourse"},
    {"panelBusiness", "btnBusiness"},
    {"panelGoverment", "btnGoverment"},
    {"panelMagicShop", "MagicShop"},
};

const char* OpenButton(const std::string& panel) {
  for (const PanelButtons& p : kPanels)
    if (panel == p.panel) return p.open;
  return nullptr;
}

}  // namespace

Player::Player(const PlayerOptions& options)
    : ruleSet_(options.ruleSet.empty() ? "classic" : options.ruleSet), journal_(options.journal) {
  app::GameOptions g;
  g.assetsDir = options.assetsDir;
  g.memoryPrefs = true;
  g.languageCode = "en";
  g.seed = options.seed;
  // A year of a bot's life writes many diagnostics that nobody reads.
  g.log = std::make_unique<platform::DebugLog>();
  g.log->SetStderr(false);
  game_ = std::make_unique<app::Game>(std::move(g));
  // Everything cached here points into the scene being replaced, so it must be forgotten before
  // the next lookup. The callback holds `this`, so the Player has to stay at one address.
  game_->runtime().onSceneChanged = [this] {
    objects_.clear();
    hero_ = nullptr;
    for (platform::Object*& bar : bars_) bar = nullptr;
    endScreen_ = nullptr;
    openPanel_.clear();
    if (!journal_ && game_->runtime().scene())
      if (auto* journal = game_->runtime().scene()->Find<game::Journal>()) journal->StopWatching();
  };
  objects_.clear();
}

Player::~Player() = default;

// A miss is cached too, as null: an id asked for before its object exists stays unfound until the
// scene changes.
platform::Object* Player::Find(const std::string& id) const {
  auto it = objects_.find(id);
  if (it != objects_.end()) return it->second;
  platform::Object* o = game_->runtime().FindObject(id);
  objects_.emplace(id, o);
  return o;
}

platform::Object* Player::Kept(platform::Object*& slot, const char* id) const {
  if (!slot) slot = Find(id);
  return slot;
}

game::GameController* Player::heroOrNull() const {
  // Only a hero found is kept: the game scene publishes its own once it starts.
  if (!hero_) hero_ = game_->services().Instance<game::GameController>();
  return hero_;
}

Amounts Player::Snapshot() const {
  Amounts a;
  if (heroOrNull()) {
    const game::GameController& g = hero();
    a.money = g.MoneyValue;
    a.dollars = g.DollarsValue;
    a.bottles = g.BottlesValue;
    a.respect = g.RespectValue;
  }
  return a;
}

namespace {
// Differences of amounts that may sit anywhere in their 64-bit range: saturate, never wrap.
int64_t Diff(int64_t now, int64_t before) {
  int64_t d = 0;
  // A difference overflows only when the two signs differ, so comparing them tells which end to
  // saturate to: INT64_MAX minus -1 gives INT64_MAX.
  if (__builtin_sub_overflow(now, before, &d)) return now > before ? INT64_MAX : INT64_MIN;
  return d;
}
void AddTo(int64_t& total, int64_t d) {
  // A sum overflows only when both terms have the same sign, so the sign of d picks the limit; the
  // wrapped value the builtin stored is overwritten.
  if (__builtin_add_overflow(total, d, &total)) total = d > 0 ? INT64_MAX : INT64_MIN;
}
}  // namespace

void Player::Accumulate(Amounts& into, const Amounts& before) {
  Amounts now = Snapshot();
  AddTo(into.money, Diff(now.money, before.money));
  AddTo(into.dollars, Diff(now.dollars, before.dollars));
  AddTo(into.bottles, Diff(now.bottles, before.bottles));
  AddTo(into.respect, Diff(now.respect, before.respect));
}

void Player::Step() {
  Amounts before = Snapshot();
  game_->runtime().Frame(kFrame);
  ++frames_;
  if (heroOrNull()) Accumulate(frameChanges_, before);
}

void Player::Frames(int count) {
  for (int i = 0; i < count; ++i) Step();
}

// The press's own effect is tallied before Step runs, so nothing the frame does is counted as part
// of it. A refused press still costs a frame, but is not counted in presses_.
bool Player::Press(const std::string& id) {
  platform::Object* o = Find(id);
  Amounts before = Snapshot();
  bool accepted = game_->runtime().Press(o).empty();
  if (accepted) {
    ++presses_;
    if (heroOrNull()) Accumulate(pressChanges_, before);
  }
  Step();
  return accepted;
}

// With `reopen` a panel already on show is closed and opened again. On failure openPanel_ stays
// empty, since ClosePanel has cleared it.
bool Player::OpenPanel(const std::string& panel, bool reopen) {
  if (openPanel_ == panel && !reopen && shown(panel)) return true;
  ClosePanel();
  const char* button = OpenButton(panel);
  if (!button || !Press(button)) return false;
  if (!shown(panel)) return false;
  openPanel_ = panel;
  return true;
}

void Player::ClosePanel() {
  if (openPanel_.empty()) return;
  if (shown(openPanel_)) Press(openPanel_ + "Close");
  openPanel_.clear();
}

bool Player::StartNewLife() {
  if (!Press("btnNewGame")) return false;
  Frames(1);
  if (!ChooseRules()) return false;
  if (!Press("btnStartLife")) return false;
  startYear_ = hero()._year;
  return true;
}

bool Player::ChooseRules() {
  if (!heroOrNull()) return false;
  // A set is picked on the panel, as a player does; a single rule, which the panel does not
  // offer, is measured by setting it on the new life.
  for (int i = 0; i < 16; ++i) {
    // The name is compared before each press, so a set that is already selected costs no press.
    if (hero().rules.name == ruleSet_) return true;
    if (!Press("btnRuleSet")) break;
  }
  game::RuleSet set;
  if (!game::GameRuleBook(game_->services().assets()).Find(ruleSet_, set)) return false;
  hero().rules = set;
  return true;
}

bool Player::SaveLeaveContinue() {
  ClosePanel();
  if (!Press("btnSaveAndLeave")) return false;
  Frames(1);
  if (!Press("buttonContinueGame")) return false;
  Frames(1);
  return heroOrNull() != nullptr;
}

game::GameController& Player::hero() const { return *heroOrNull(); }
game::ThingsController& Player::things() const { return *hero().thingsController; }

float Player::health() const { return Kept(bars_[0], "imgHealthBar")->fillAmount(); }
float Player::satiety() const { return Kept(bars_[1], "imgSatietybar")->fillAmount(); }
float Player::mood() const { return Kept(bars_[2], "imgMoodbar")->fillAmount(); }
float Player::lowestBar() const { return std::min({health(), satiety(), mood()}); }

bool Player::ended() const {
  const platform::Object* o = Kept(endScreen_, "restoreGameEnd");
  return o && o->activeInHierarchy();
}

std::string Player::endCause() const {
  if (!ended()) return "";
  const game::GameController& g = hero();
  // Age is tested before the text, so a life that has reached dayToDie counts as "age" whatever
  // reason is displayed.
  if (g._year >= g.dayToDie) return "age";
  const std::string& reason = Find("textEndReason")->text();
  if (reason == g.HealthEndReason) return "health";
  if (reason == g.SatietyEndReason) return "satiety";
  if (reason == g.MoodEndReason) return "mood";
  if (reason == g.HaventMoney) return "money";
  return "other";
}

// Months count as 30 days and days as four parts. From a start year of 18, year 19, month 2, day
// 5, part 3 gives 14 months, then (420 + 5) * 4 + 3 = 1703.
int64_t Player::quarterDays() const {
  const game::GameController& g = hero();
  const int64_t months = (int64_t{g._year} - startYear_) * 12 + g._month;
  return ((months * 30) + g.currDayLive) * 4 + g._dayPart;
}

int32_t Player::age() const { return hero()._year; }

int32_t Player::dollarPrice() const { return hero().tradeController->randomDollarPrice; }
int32_t Player::bottlePrice() const { return hero().tradeController->randomBottlePrice; }

bool Player::shown(const std::string& id) const {
  platform::Object* o = Find(id);
  return o && o->activeInHierarchy();
}

bool Player::pressable(const std::string& id) const {
  platform::Object* o = Find(id);
  // Only buttons can be switched off; an object of another kind is pressable whenever it is
  // active.
  return o && o->activeInHierarchy() && (o->kind() != "button" || o->interactable());
}

// Taking a tally also resets it, so each call covers what happened since the last one.
Amounts Player::TakePressChanges() { return std::exchange(pressChanges_, {}); }
Amounts Player::TakeFrameChanges() { return std::exchange(frameChanges_, {}); }

}  // namespace sim
