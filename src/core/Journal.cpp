/*
 * Writes the history of a life by comparing snapshots of the hero's state taken around presses and
 * rule steps. Begin opens a scope on a stack and End closes it; Gather puts the difference between
 * two snapshots into the scope's entry, and Write adds the entry to the list and the totals. While
 * no scope is open, baseline_ is the state already accounted for, and Catch turns a departure from
 * it into an entry of its own. Awake loads the stored record and starts observing, but nothing is
 * recorded until Start has taken the first baseline. The record is stored when the life is saved,
 * and the panel and the recent lines are drawn from the same list.
 */
#include "core/Journal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DigitGrouping.h"
#include "core/GameController.h"
#include "core/Healthbar.h"
#include "core/Localized.h"
#include "core/Moodbar.h"
#include "core/Satietybar.h"
#include "core/SavedLife.h"
#include "core/StatusBox.h"
#include "core/Texts.h"
#include "core/ThingsController.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Reflect.h"
#include "platform/Registry.h"
#include "shops/JobController.h"

namespace game {

namespace {

constexpr const char* kSaveKey = "SV";

struct StepInfo {
  const char* key;  // of its name, under "Journal.Step."
  Source source;
  bool always;  // written even when nothing changed
};

// The key also forms the localization key that TextKeys lists for the startup check. A step
// without a case here would be journaled as NewDay.
StepInfo Info(LifeStep step) {
  switch (step) {
    case LifeStep::NewDay:
      return {"NewDay", Source::Other, false};
    case LifeStep::DailyMeals:
      return {"DailyMeals", Source::Food, false};
    case LifeStep::DailyHealth:
      return {"DailyHealth", Source::Health, false};
    case LifeStep::DailyBusiness:
      return {"DailyBusiness", Source::Businesses, false};
    case LifeStep::MonthEnd:
      return {"MonthEnd", Source::Other, false};
    case LifeStep::Rent:
      return {"Rent", Source::Rent, false};
    case LifeStep::Government:
      return {"Government", Source::Government, false};
    case LifeStep::MonthlyBusiness:
      return {"MonthlyBusiness", Source::Businesses, false};
    case LifeStep::Birthday:
      return {"Birthday", Source::Other, true};
    case LifeStep::Fine:
      return {"Fine", Source::Fines, false};
    case LifeStep::SlotResult:
      return {"SlotResult", Source::Slot, false};
    case LifeStep::WheelResult:
      return {"WheelResult", Source::Wheel, false};
    case LifeStep::Bonus:
      return {"Bonus", Source::Bonus, false};
    case LifeStep::Restore:
      return {"Restore", Source::Restore, false};
  }
  return {"NewDay", Source::Other, false};
}

// Texts that name an entry of a row; prices, amounts, hints and marks do not.
bool NamesItsRow(const platform::Object& o) {
  return o.kind() == "text" && !o.text().empty() && o.style != "price" && o.style != "money" &&
         o.style != "hint" && o.style != "mark" && o.style != "caption";
}

std::string PlainText(std::string text) {
  // The search restarts from the beginning after each erase, so a tag formed by joining the text
  // on both sides of an erased one goes too.
  for (const char* tag : {"<b>", "</b>"})
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
      text.erase(at, std::char_traits<char>::length(tag));
  return text;
}

void SetText(platform::Object* o, const std::string& text) {
  if (o) o->SetText(text);
}

void Show(platform::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Gives null past the end of the list, which SetText and Show accept; the day, gain and loss
// columns may therefore be shorter than the column of titles.
platform::Object* At(const std::vector<platform::Object*>& list, size_t i) {
  return i < list.size() ? list[i] : nullptr;
}

// Skips empty items, so the list never gets a stray comma.
void Append(std::string& list, const std::string& item) {
  if (item.empty()) return;
  list += (list.empty() ? "" : ", ") + item;
}

int64_t Difference(int64_t now, int64_t before) { return SaturatingSub(now, before); }

std::string CheckTextKeys(const platform::Services& services) {
  return MissingTexts(services, Journal::TextKeys(), "the journal's");
}

// Registers the check while the statics are initialized; the comma expression only gives the
// constant a value to hold.
const bool kTextCheck = (platform::AddStartupCheck(CheckTextKeys), true);

}  // namespace

const std::vector<std::string>& Journal::TextKeys() {
  // Built once, on the first call. If ThingsController is not registered by then, the possession
  // keys stay out of the list for the rest of the run.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {
        "Journal.OnItsOwn",        "Journal.SetAside",      "Journal.Quarter",
        "Journal.Empty.Health",    "Journal.Empty.Satiety", "Journal.Empty.Mood",
        "Journal.MagicShopOpened", "Journal.Respect",       "Journal.Health",
        "Journal.Satiety",         "Journal.Mood"};
    for (const char* plural : {"Journal.Years", "Journal.Days", "Journal.Bottles"})
      for (std::string& key : PluralKeys(plural)) k.push_back(std::move(key));
    for (int32_t step = 0; step < kLifeStepCount; ++step)
      k.push_back(std::string("Journal.Step.") + Info(static_cast<LifeStep>(step)).key);
    // The possessions as Awake finds them: every flag of the registry.
    if (const platform::TypeInfo* type = platform::Registry::Global().Find("ThingsController")) {
      // A throwaway component is created only to learn its field names; its boolean fields are the
      // possessions, by the same test that Awake applies to the live one.
      const std::shared_ptr<platform::Component> things = type->create();
      const platform::Json fields = type->dump(*things);
      for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it->is_boolean()) k.push_back("Journal.Thing." + it.key());
    }
    return k;
  }();
  return keys;
}

// ---- The entry ----------------------------------------------------------------------------------

bool JournalEntry::HasChanges() const {
  // Messages do not count as changes here. Write looks at them separately, while Catch drops an
  // entry that has nothing else.
  return roubles != 0 || dollars != 0 || bottles != 0 || respect != 0 || health != 0 ||
         satiety != 0 || mood != 0 || !gained.empty() || !lost.empty();
}

// ---- Reflection ---------------------------------------------------------------------------------

template <class V>
void Journal::visit(V& v) {
  v("gameController", gameController);
  v("thingsController", thingsController);
  v("jobController", jobController);
  v("sources", sources);
  v("bestDollarRate", bestDollarRate);
  v("bestBottlePrice", bestBottlePrice);
  v("panel", panel);
  v("rowDays", rowDays);
  v("rowTitles", rowTitles);
  v("rowGains", rowGains);
  v("rowLosses", rowLosses);
  v("pageText", pageText);
  v("emptyText", emptyText);
  v("recentLines", recentLines);
  v("page", page);
  v("entries", entries);
  v("totals", totals);
}

template <class V>
void Journal::operations(V& v) {
  v("Open", &Journal::Open);
  v("Close", &Journal::Close);
  v("Newer", &Journal::Newer);
  v("Older", &Journal::Older);
}

STREETLIFE_COMPONENT(Journal)

// ---- Lifecycle ----------------------------------------------------------------------------------

void Journal::Awake() {
  if (thingsController) {
    // Every flag of the registry is a possession, whatever the registry holds.
    const platform::Json fields = platform::ComponentDump(*thingsController);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      // A flag's position in flags_ is its bit in the 64-bit possessions mask of a snapshot, so a
      // 65th flag would have no bit and is not watched.
      if (!it->is_boolean() || flags_.size() >= 64) continue;
      if (platform::FieldResult ref = platform::ComponentMember(thingsController, it.key()))
        flags_.emplace_back(it.key(), std::move(*ref));
    }
  }
  if (gameController) gameController->lifeObserver = this;
  // The engine is remembered so that StopWatching can unregister from the same one.
  engine_ = &services().engine();
  engine_->AddInputObserver(this);
  Load();
}

void Journal::Start() {
  // StopWatching may have come before the first frame; starting then would set ready_ again for a
  // journal that nobody reports to.
  if (stopped_) return;
  baseline_ = Take();
  // Only a journal without any history begins its lived time now; a loaded one keeps the start it
  // was stored with.
  if (entries.empty() && totals.entries == 0) totals.startQuarter = baseline_.quarter;
  totals.lastQuarter = std::max(totals.lastQuarter, baseline_.quarter);
  // Until this is set, presses and steps are ignored, because there is no baseline to compare them
  // with.
  ready_ = true;
  dirty_ = true;
}

void Journal::OnDestroy() { StopWatching(); }

// Can be called more than once: the second time engine_ is already null. A press during which this
// happens is not written, since AfterInput returns as soon as ready_ is false.
void Journal::StopWatching() {
  stopped_ = true;
  ready_ = false;
  // Another observer may have taken the place since; it must not be cut off.
  if (gameController && gameController->lifeObserver == this)
    gameController->lifeObserver = nullptr;
  if (engine_) engine_->RemoveInputObserver(this);
  engine_ = nullptr;
}

void Journal::Update() {
  // With a scope open, its End will account for the changes. Catching them here as well would
  // journal them twice.
  if (!ready_ || !gameController || !scopes_.empty()) return;
  const GameController& g = *gameController;
  // The age chosen for a new life is where it begins, not time lived.
  if (g.StartGamePanel && g.StartGamePanel->activeSelf()) {
    // Both ends move together while the start panel is up, so the time lived stays zero until the
    // panel closes.
    totals.startQuarter = QuarterOf(g._year, g._month, g.currDayLive, g._dayPart);
    totals.lastQuarter = totals.startQuarter;
  }
  // Cheap: the amounts and bars only. What changes them outside a press or a step (a console
  // command, a rule that marks no step) is still accounted for, as an entry of its own.
  const bool changed =
      g.MoneyValue != baseline_.roubles || g.DollarsValue != baseline_.dollars ||
      g.BottlesValue != baseline_.bottles || g.RespectValue != baseline_.respect ||
      (g.healthbar && Percent(g.healthbar->imgHealthBar) != baseline_.health) ||
      (g.satietybar && Percent(g.satietybar->imgSatietybar) != baseline_.satiety) ||
      (g.moodbar && Percent(g.moodbar->imgMoodbar) != baseline_.mood);
  // A possession that changes alone does not lead here; it waits for the next Catch, such as the
  // one made by Begin or LifeSaving.
  if (changed) Catch();
  if (dirty_) Redraw();
}

// ---- Watching -----------------------------------------------------------------------------------

platform::Object* Journal::StatusBox() const {
  return gameController ? gameController->statusBox : nullptr;
}

// A missing image counts as full, so it never shows a change. Changes that round to the same whole
// percent go unnoticed.
int32_t Journal::Percent(platform::Object* image) const {
  return image ? platform::RoundToInt(image->fillAmount() * 100.0f) : 100;
}

// Numbers the quarters of a calendar with 30-day months and four parts to a day, so two dates can
// be compared or subtracted. Year 20, month 3, day 5, part 2 gives ((20 * 12 + 3) * 30 + 5) * 4 +
// 2 = 29182. The 64-bit year keeps large ages from overflowing.
LifeQuarter Journal::QuarterOf(int32_t year, int32_t month, int32_t day, int32_t dayPart) {
  return ((int64_t{year} * 12 + month) * 30 + day) * 4 + dayPart;
}

Journal::Snapshot Journal::Take() const {
  Snapshot s;
  if (!gameController) return s;
  const GameController& g = *gameController;
  s.roubles = g.MoneyValue;
  s.dollars = g.DollarsValue;
  s.bottles = g.BottlesValue;
  s.respect = g.RespectValue;
  platform::Object* health = g.healthbar ? g.healthbar->imgHealthBar : nullptr;
  platform::Object* satiety = g.satietybar ? g.satietybar->imgSatietybar : nullptr;
  platform::Object* mood = g.moodbar ? g.moodbar->imgMoodbar : nullptr;
  s.health = Percent(health);
  s.satiety = Percent(satiety);
  s.mood = Percent(mood);
  // Emptiness is read from the raw fill, not the rounded percent: a fill of 0.004 is 0 percent but
  // not yet empty. A missing bar is never empty.
  s.healthEmpty = health && health->fillAmount() <= 0;
  s.satietyEmpty = satiety && satiety->fillAmount() <= 0;
  s.moodEmpty = mood && mood->fillAmount() <= 0;
  s.quarter = QuarterOf(g._year, g._month, g.currDayLive, g._dayPart);
  for (size_t i = 0; i < flags_.size(); ++i) {
    // The flags are read through their reflected references; a value that is not a boolean counts
    // as not owned.
    const platform::Json v = flags_[i].second->Get();
    if (v.is_boolean() && v.get<bool>()) s.possessions |= uint64_t{1} << i;
  }
  // The play count tells that a message was shown even when its text equals the one before.
  if (platform::Object* box = StatusBox()) s.plays = box->playCount();
  s.job = g.JobValue;
  s.magicShopOpen = g.MagicShop && g.MagicShop->activeSelf();
  s.endShown = g.restoreGameEnd && g.restoreGameEnd->activeSelf();
  return s;
}

// The whole wealth in roubles at the best known prices: with 1000 roubles, 10 dollars at a rate of
// 65.5 and 20 bottles at 2, it is 1000 + 655 + 40 = 1695.
int64_t Journal::NetWorth() const {
  if (!gameController) return 0;
  const GameController& g = *gameController;
  const double dollars = static_cast<double>(g.DollarsValue) * bestDollarRate;
  // Truncated toward zero and held within the range, like the exchange's own products.
  const double limit = 9223372036854775807.0;
  // As a double the limit rounds up to 2^63, one above the largest int64_t, so equality must
  // already take the clamped branch. NaN is tested first because it fails both comparisons and its
  // cast would be undefined.
  const int64_t inRoubles = std::isnan(dollars) ? 0
                            : dollars >= limit  ? std::numeric_limits<int64_t>::max()
                            : dollars <= -limit ? std::numeric_limits<int64_t>::min()
                                                : static_cast<int64_t>(dollars);
  return SaturatingAdd(SaturatingAdd(g.MoneyValue, inRoubles),
                       SaturatingMul(g.BottlesValue, bestBottlePrice));
}

// Adds what changed since the scope's last snapshot and then moves that snapshot forward. It can
// therefore run several times for one scope, as it does when steps open inside a press.
void Journal::Gather(Scope& scope, const Snapshot& now) {
  JournalEntry& e = scope.entry;
  const Snapshot& from = scope.from;
  e.roubles = SaturatingAdd(e.roubles, Difference(now.roubles, from.roubles));
  e.dollars = SaturatingAdd(e.dollars, Difference(now.dollars, from.dollars));
  e.bottles = SaturatingAdd(e.bottles, now.bottles - from.bottles);
  e.respect = SaturatingAdd(e.respect, now.respect - from.respect);
  e.health += now.health - from.health;
  e.satiety += now.satiety - from.satiety;
  e.mood += now.mood - from.mood;
  // Set for each piece, not from the net sum: a stake paid before a nested step and won back after
  // it still counts as money moved.
  if (now.roubles != from.roubles || now.dollars != from.dollars) scope.movedMoney = true;
  // Only a step forward of one to four quarters, at most a day, counts as time passing. End then
  // writes the entry even if nothing else changed.
  if (now.quarter > from.quarter && now.quarter - from.quarter <= 4) scope.timePassed = true;
  for (size_t i = 0; i < flags_.size(); ++i) {
    const uint64_t bit = uint64_t{1} << i;
    const std::string& name = flags_[i].first;
    // Something gained in one piece and lost in a later one ends up in both lists.
    if ((now.possessions & bit) && !(from.possessions & bit)) e.gained.push_back(name);
    if (!(now.possessions & bit) && (from.possessions & bit)) e.lost.push_back(name);
  }
  if (now.plays != from.plays)
    if (platform::Object* box = StatusBox()) {
      // The box holds only its latest text, so of several messages shown between two snapshots
      // just the last is kept. A repeat of the entry's previous message is left out.
      const std::string message = PlainText(box->text());
      if (!message.empty() && (e.messages.empty() || e.messages.back() != message))
        e.messages.push_back(message);
    }
  scope.from = now;
}

void Journal::Date(JournalEntry& e) const {
  if (!gameController) return;
  // The day is counted within the year and the quarter from 1: month 2, day 7, part 0 becomes day
  // 67, quarter 1.
  e.year = gameController->_year;
  e.day = gameController->_month * 30 + gameController->currDayLive;
  e.quarter = gameController->_dayPart + 1;
}

// Must run with no scope open, since it measures from baseline_, which stands still while a scope
// is open.
void Journal::Catch() {
  Scope pending;
  Date(pending.entry);
  pending.from = baseline_;
  const Snapshot now = Take();
  Gather(pending, now);
  // The baseline moves even when no entry follows, so a lone message or the mere passing of time
  // is not looked at again.
  baseline_ = now;
  if (!pending.entry.HasChanges()) return;
  pending.entry.what = Localized(services(), "Journal.OnItsOwn");
  pending.entry.source = LifeTotals::SourceName(Source::Other);
  Write(std::move(pending.entry), Source::Other, false, false);
}

void Journal::Begin(std::string what, Source source, bool always, bool pressed) {
  // Changes made so far are settled before the new scope opens, so it cannot claim them: they go
  // to an entry of their own, or to the scope around it.
  if (scopes_.empty())
    Catch();
  else
    Gather(scopes_.back(), Take());
  Scope scope;
  scope.what = std::move(what);
  scope.source = source;
  scope.always = always;
  scope.pressed = pressed;
  // Catch or Gather has just brought this snapshot up to date, so no second Take is needed.
  scope.from = scopes_.empty() ? baseline_ : scopes_.back().from;
  Date(scope.entry);
  scopes_.push_back(std::move(scope));
}

void Journal::End() {
  if (scopes_.empty()) return;
  const Snapshot now = Take();
  Gather(scopes_.back(), now);
  Scope done = std::move(scopes_.back());
  scopes_.pop_back();
  // What an inner scope recorded is kept out of the outer one by moving the outer snapshot past
  // it. If a press spends 100, a step inside it 30 and the press 5 more, the step's entry shows
  // -30, written first, and the press's shows -105.
  if (scopes_.empty())
    baseline_ = now;
  else
    scopes_.back().from = now;
  done.entry.what = done.what;
  done.entry.source = LifeTotals::SourceName(done.source);
  // Only a press that moved money itself is counted in the source's times; money moved by a nested
  // step does not count for the press.
  Write(std::move(done.entry), done.source, done.pressed && done.movedMoney,
        done.always || done.timePassed);
  // Events wait for the outermost scope, so they follow the entries of the press or step that
  // caused them.
  if (!scopes_.empty()) return;

  // A bar that has just run empty, and the magic shop opening, are events of their own.
  if (now.healthEmpty && !lastEvents_.healthEmpty) Event("Journal.Empty.Health");
  if (now.satietyEmpty && !lastEvents_.satietyEmpty) Event("Journal.Empty.Satiety");
  if (now.moodEmpty && !lastEvents_.moodEmpty) Event("Journal.Empty.Mood");
  if (now.magicShopOpen && !lastEvents_.magicShopOpen) Event("Journal.MagicShopOpened");
  // Comparing with the last state reports a bar once when it runs empty, and again only after an
  // outermost End has seen it refilled.
  lastEvents_ = now;
}

void Journal::Event(const std::string& key) {
  JournalEntry e;
  Date(e);
  e.what = Localized(services(), key);
  e.source = LifeTotals::SourceName(Source::Other);
  // An event has no changes of its own, so without the last argument Write would drop it.
  Write(std::move(e), Source::Other, false, true);
}

void Journal::Write(JournalEntry entry, Source source, bool counted, bool always) {
  if (!always && !entry.HasChanges() && entry.messages.empty()) return;
  // The totals are updated before the entry is moved into the list. They go on covering entries
  // that are later trimmed away.
  Account(entry, source, counted);
  entries.push_back(std::move(entry));
  // The list may outgrow kKept by kSlack before it is cut back, so the oldest entries are erased
  // in batches and not at each write.
  if (entries.size() > kKept + kSlack)
    entries.erase(entries.begin(),
                  entries.begin() + static_cast<std::ptrdiff_t>(entries.size() - kKept));
  dirty_ = true;
}

// Flows are kept as two sums that are never negative, one for money in and one for money out;
// ReadRecord rejects a stored total below zero.
void Journal::Account(const JournalEntry& e, Source source, bool counted) {
  MoneyFlow& flow = totals.Of(source);
  if (e.roubles > 0) flow.roublesIn = SaturatingAdd(flow.roublesIn, e.roubles);
  // The smallest int64_t has no positive counterpart, so it is raised by one before its sign is
  // turned. The dollars and the largest loss are treated the same way.
  if (e.roubles < 0)
    flow.roublesOut = SaturatingAdd(flow.roublesOut, -std::max(e.roubles, -INT64_MAX));
  if (e.dollars > 0) flow.dollarsIn = SaturatingAdd(flow.dollarsIn, e.dollars);
  if (e.dollars < 0)
    flow.dollarsOut = SaturatingAdd(flow.dollarsOut, -std::max(e.dollars, -INT64_MAX));
  if (counted) flow.times = SaturatingAdd(flow.times, 1);
  totals.entries = SaturatingAdd(totals.entries, 1);
  if (!gameController) return;
  const GameController& g = *gameController;
  const LifeQuarter now = QuarterOf(g._year, g._month, g.currDayLive, g._dayPart);
  totals.lastQuarter = std::max(totals.lastQuarter, now);

  const int64_t worth = NetWorth();
  // A negative peakQuarter means that no peak is recorded yet, so the first worth is taken even
  // when it is below zero.
  if (totals.peakQuarter < 0 || worth > totals.peakWorth) {
    totals.peakWorth = worth;
    totals.peakQuarter = now;
  }
  // Values the entry as a whole: -500 roubles with +10 dollars at a rate of 60 is a gain of 100.
  // The dollar product is clamped to a range that int64_t can hold before the cast.
  const int64_t change =
      SaturatingAdd(SaturatingAdd(e.roubles, SaturatingMul(e.bottles, bestBottlePrice)),
                    static_cast<int64_t>(std::trunc(std::clamp(
                        static_cast<double>(e.dollars) * bestDollarRate, -9.2e18, 9.2e18))));
  // An equal gain does not replace the earlier one.
  if (change > totals.largestGain) {
    totals.largestGain = change;
    totals.largestGainWhat = e.what;
    totals.largestGainQuarter = now;
  }
  const int64_t loss = change < 0 ? -std::max(change, -INT64_MAX) : 0;
  if (loss > totals.largestLoss) {
    totals.largestLoss = loss;
    totals.largestLossWhat = e.what;
    totals.largestLossQuarter = now;
  }
  // Records only the first quarter in which an office was seen; below zero means none so far.
  if (thingsController && thingsController->Office && totals.officeQuarter < 0)
    totals.officeQuarter = now;
  // The place in shopJob is the rank, later being better, and the best index only rises, so taking
  // a lesser job afterwards changes nothing.
  if (source == Source::Jobs && jobController && !g.JobValue.empty())
    for (size_t i = 0; i < jobController->shopJob.size(); ++i)
      if (jobController->shopJob[i].name == g.JobValue &&
          static_cast<int32_t>(i) > totals.bestJobIndex) {
        totals.bestJobIndex = static_cast<int32_t>(i);
        totals.bestJob = g.JobValue;
      }
}

// ---- Presses and steps
// ----------------------------------------------------------------------------

std::string Journal::PressName(const platform::Object& source) const {
  // Climbs to the nearest enclosing panel, whose title goes in front of the name. Without a panel
  // or a title, the name stands alone.
  const platform::Object* panel = source.parent();
  while (panel && panel->kind() != "panel") panel = panel->parent();
  std::string title;
  if (panel)
    for (const auto& c : panel->children())
      if (c->kind() == "text" && c->style == "title") {
        title = PlainText(c->text());
        break;
      }
  // The entry's own name is a text of its row; a button straight in its panel is its caption.
  std::string name;
  if (const platform::Object* row = source.parent(); row && row != panel)
    for (const auto& c : row->children())
      if (c.get() != &source && NamesItsRow(*c)) {
        name = PlainText(c->text());
        break;
      }
  // Falls back from the row's text to the control's own text and last to its id.
  if (name.empty()) name = PlainText(source.text());
  if (name.empty()) name = source.id();
  if (title.empty() || title == name) return name;
  return title + ": " + name;
}

// The first match wins, going through the bindings in order and the rules in order for each, so a
// rule for one operation must stand before a rule for its whole component.
Source Journal::PressSource(const platform::Object& source) const {
  const std::vector<platform::Binding>& bindings =
      source.kind() == "slider" ? source.onValueChanged() : source.onClick();
  for (const platform::Binding& b : bindings) {
    if (!b.component || !b.component->type()) continue;
    const std::string call = b.component->type()->name + "." + b.operation;
    for (const JournalSourceRule& rule : sources) {
      // A rule ending in a dot covers a whole component by prefix: "JobController." matches each
      // operation of JobController. Other rules must equal the call exactly.
      const bool matches = !rule.call.empty() && rule.call.back() == '.'
                               ? call.compare(0, rule.call.size(), rule.call) == 0
                               : call == rule.call;
      Source s = Source::Other;
      // A rule whose source name is unknown is passed over and the search goes on.
      if (matches && LifeTotals::SourceFromName(rule.source, s)) return s;
    }
  }
  return Source::Other;
}

void Journal::BeforeInput(const platform::Object& source) {
  if (!ready_) return;
  // The name is read before the press acts, since the press may change the texts it is made from.
  Begin(PressName(source), PressSource(source), false, true);
}

void Journal::AfterInput(const platform::Object& /*source*/) {
  if (!ready_) return;
  // Steps left open by a rule that threw are closed with the press.
  while (scopes_.size() > 1) End();
  End();
}

std::string Journal::StepName(LifeStep step) const {
  return Localized(services(), std::string("Journal.Step.") + Info(step).key);
}

void Journal::StepBegins(LifeStep step) {
  if (!ready_) return;
  const StepInfo info = Info(step);
  Begin(StepName(step), info.source, info.always, false);
}

// The step argument is not checked: the innermost scope is the one closed, so StepBegins and
// StepEnds must come in nested pairs.
void Journal::StepEnds(LifeStep /*step*/) {
  if (!ready_ || scopes_.empty()) return;
  Scope& top = scopes_.back();
  // A step is dated when it happened: a new day on that day.
  Date(top.entry);
  End();
}

// ---- Saving
// ---------------------------------------------------------------------------------------

void Journal::LifeSaving() {
  // With a scope open there is no Catch, as its End would count the same changes again. A save
  // made in the middle of a press holds the finished entries, and the press's own goes with the
  // next save.
  if (ready_ && scopes_.empty()) {
    // Changes not yet journaled go with the save they are part of.
    Catch();
  }
  JournalRecord record;
  record.version = kVersion;
  record.totals = totals;
  // The newest Shown() entries, oldest first. ReadRecord takes more than kKept for a fault, so
  // Shown() must not exceed it.
  record.entries.assign(entries.end() - static_cast<std::ptrdiff_t>(Shown()), entries.end());
  services().prefs().SetString(kJournalKey, platform::WriteText(record));
}

// Fills a local record and hands it over only when no fault was found, so `out` is never half
// read.
std::vector<std::string> Journal::ReadRecord(const std::string& text, JournalRecord& out) {
  JournalRecord record;
  std::vector<std::string> errors = ReadKept(kJournalKey, text, kVersion, record);
  // The totals are checked only in a record that was read without faults.
  if (!errors.empty()) return errors;
  for (int32_t i = 0; i < kSourceCount; ++i) {
    const MoneyFlow& f = record.totals.flows[static_cast<size_t>(i)];
    if (f.roublesIn < 0 || f.roublesOut < 0 || f.dollarsIn < 0 || f.dollarsOut < 0 || f.times < 0)
      errors.push_back(std::string(kJournalKey) + ".totals." +
                       LifeTotals::SourceName(static_cast<Source>(i)) + ": a total below zero");
  }
  if (record.entries.size() > kKept)
    errors.push_back(std::string(kJournalKey) + ".entries: more than " +
                     platform::ToText(static_cast<int64_t>(kKept)));
  if (errors.empty()) out = std::move(record);
  return errors;
}

// Runs in Awake, before Start decides from the loaded entries and totals whether this is a new
// journal.
void Journal::Load() {
  platform::PrefsStore& prefs = services().prefs();
  // A journal belongs to the saved life it was written with; without one it is a new life's.
  if (!prefs.HasKey(kSaveKey) || !prefs.HasKey(kJournalKey)) return;
  const std::string text = prefs.GetString(kJournalKey).value_or("");
  JournalRecord record;
  std::vector<std::string> errors = ReadRecord(text, record);
  if (!errors.empty()) {
    SetAside(text, errors);
    return;
  }
  totals = std::move(record.totals);
  entries.assign(record.entries.begin(), record.entries.end());
}

// Like an unreadable save: never overwritten unseen, moved to a key of its own (never over an
// earlier one), and the player is told; the life itself goes on with an empty journal.
void Journal::SetAside(const std::string& text, const std::vector<std::string>& errors) {
  // The key under which the text was kept is shown to the player along with the message.
  const std::string key = KeepAside(services(), kJournalKey, text, errors);
  ShowStatus(StatusBox(), Localized(services(), "Journal.SetAside") + " (" + key + ")");
}

// ---- The panel
// --------------------------------------------------------------------------------------

void Journal::Open() {
  page = 0;
  // The panel must be active before Redraw, which skips the rows while it is hidden.
  Show(panel, true);
  dirty_ = true;
  Redraw();
}

void Journal::Close() { Show(panel, false); }

void Journal::Newer() {
  // Page 0 holds the newest entries, so it is the limit in this direction.
  if (page > 0) --page;
  dirty_ = true;
  Redraw();
}

void Journal::Older() {
  const size_t perPage = std::max<size_t>(rowTitles.size(), 1);
  // Rounds up: 25 entries on 10 rows give (25 + 9) / 10 = 3 pages, and `page` stops at 2. The
  // minimum of one row avoids a division by zero when the panel has none.
  const size_t pages = (Shown() + perPage - 1) / perPage;
  if (static_cast<size_t>(page) + 1 < pages) ++page;
  dirty_ = true;
  Redraw();
}

// Undoes QuarterOf down to the day: 29182 / 4 is day 7295, which is 20 years of 360 days and 95
// days.
std::string Journal::AgeText(const platform::Services& services, LifeQuarter quarter) {
  const int64_t days = quarter / 4;
  const int64_t years = days / 360;
  const int64_t rest = days % 360;
  return platform::ToText(years) + " " + Plural(services, "Journal.Years", years) + " " +
         platform::ToText(rest) + " " + Plural(services, "Journal.Days", rest);
}

namespace {

struct Lines {
  std::string gains, losses;
};

// The sign picks the list, and a zero amount adds nothing to either.
void Amount(Lines& out, int64_t amount, const std::string& unit) {
  if (amount == 0) return;
  Append(amount > 0 ? out.gains : out.losses, Signed(amount) + " " + unit);
}

Lines ChangeLines(const platform::Services& services, const JournalEntry& e, const std::string& rub,
                  const std::string& usd) {
  Lines l;
  Amount(l, e.roubles, rub);
  Amount(l, e.dollars, usd);
  Amount(l, e.bottles, Plural(services, "Journal.Bottles", e.bottles));
  Amount(l, e.respect, Localized(services, "Journal.Respect"));
  // The percent sign is part of the unit because Amount joins number and unit with a space.
  Amount(l, e.health, "% " + Localized(services, "Journal.Health"));
  Amount(l, e.satiety, "% " + Localized(services, "Journal.Satiety"));
  Amount(l, e.mood, "% " + Localized(services, "Journal.Mood"));
  for (const std::string& f : e.gained)
    Append(l.gains, "+ " + Localized(services, "Journal.Thing." + f));
  for (const std::string& f : e.lost)
    Append(l.losses, "- " + Localized(services, "Journal.Thing." + f));
  return l;
}

std::string DayHeader(const platform::Services& services, const JournalEntry& e) {
  return platform::ToText(e.year) + " " + Plural(services, "Journal.Years", e.year) + " " +
         platform::ToText(e.day) + " " + Plural(services, "Journal.Days", e.day);
}

std::string TitleLine(const platform::Services& services, const JournalEntry& e) {
  std::string line =
      Fill(Localized(services, "Journal.Quarter"), platform::ToText(e.quarter)) + " " + e.what;
  std::string messages;
  for (const std::string& m : e.messages) messages += (messages.empty() ? "" : " / ") + m;
  if (!messages.empty()) line += " — " + messages;
  return line;
}

}  // namespace

void Journal::Redraw() {
  dirty_ = false;
  const std::string rub = gameController ? gameController->CurrencyRUB : "₽";
  const std::string usd = gameController ? gameController->CurrencyDOLLAR : "$";
  for (size_t i = 0; i < recentLines.size(); ++i) {
    platform::Object* line = recentLines[i];
    if (!line) continue;
    // Beyond the last entry the line is hidden; this also keeps the unsigned index below from
    // wrapping around.
    if (i >= entries.size()) {
      Show(line, false);
      continue;
    }
    const JournalEntry& e = entries[entries.size() - 1 - i];
    const Lines l = ChangeLines(services(), e, rub, usd);
    std::string text = e.what;
    std::string changes = l.gains;
    Append(changes, l.losses);
    if (!changes.empty()) text += ": " + changes;
    SetText(line, text);
    Show(line, true);
  }
  if (!panel || !panel->activeSelf()) return;  // drawn when opened
  const size_t perPage = rowTitles.size();
  const size_t count = Shown();
  // A negative page is drawn as the first one.
  const size_t first = static_cast<size_t>(std::max(page, 0)) * perPage;
  Show(emptyText, count == 0);
  for (size_t r = 0; r < perPage; ++r) {
    const size_t n = first + r;
    const bool shown = n < count;
    platform::Object* title = rowTitles[r];
    // Hides the whole row through the title's parent, so the other columns need no clearing.
    if (title && title->parent()) Show(title->parent(), shown);
    if (!shown) continue;
    const JournalEntry& e = entries[entries.size() - 1 - n];
    // A day header stands on the first row of the page and wherever the day differs from the row
    // above. With 10 entries and n = 3, the row shows index 6 and is compared with index 7, the
    // next newer one.
    const bool newDay = r == 0 || [&] {
      const JournalEntry& newer = entries[entries.size() - n];
      return newer.year != e.year || newer.day != e.day;
    }();
    platform::Object* day = At(rowDays, r);
    SetText(day, DayHeader(services(), e));
    Show(day, newDay);
    SetText(title, TitleLine(services(), e));
    const Lines l = ChangeLines(services(), e, rub, usd);
    platform::Object* gains = At(rowGains, r);
    platform::Object* losses = At(rowLosses, r);
    SetText(gains, l.gains);
    Show(gains, !l.gains.empty());
    SetText(losses, l.losses);
    Show(losses, !l.losses.empty());
  }
  if (pageText && perPage > 0) {
    // The last page may be short: the third page of 25 entries on 10 rows has first = 20 and reads
    // 21–25 / 25.
    const size_t last = std::min(first + perPage, count);
    pageText->SetText(count == 0 ? ""
                                 : platform::ToText(static_cast<int64_t>(first + 1)) + "–" +
                                       platform::ToText(static_cast<int64_t>(last)) + " / " +
                                       platform::ToText(static_cast<int64_t>(count)));
  }
}

}  // namespace game
