// The life's journal: every press that changed something or showed a message, and every step of
// the life that happens inside a press or on its own (a day's charges, the month's rent and
// incomes, a fine, a game's result, a birthday), becomes one entry with the game date, what was
// done in the words the player saw, the messages it showed and the exact change of every amount,
// bar and possession.
//
// It watches rather than being told: the engine reports every press, the rules mark their steps
// (LifeSteps.h), and an entry is the difference of the game state before and after. A new
// catalogue entry, shop or possession is journaled with no code. The running totals of the life
// are kept from the same differences (LifeTotals.h).
//
// The last 500 entries and the totals are saved under their own key of the preferences store,
// beside the save record and at the same moments; a value that cannot be read is set aside like
// an unreadable save, the player is told, and the life goes on with an empty journal.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LifeSteps.h"
#include "core/LifeTotals.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Object.h"

namespace platform {
class FieldRef;
}

namespace game {

class GameController;
class ThingsController;
class JobController;

// One entry as it is saved and shown.
struct JournalEntry {
  int32_t year = 0;                   // the hero's age in years …
  int32_t day = 0;                    // … and days since his birthday
  int32_t quarter = 0;                // of the day, 1..4
  std::string what;                   // "Jobs: Collect bottles", in the language it was played in
  std::vector<std::string> messages;  // the status messages it showed, in order
  std::string source;                 // LifeTotals::SourceName
  int64_t roubles = 0;
  int64_t dollars = 0;
  int64_t bottles = 0;
  int64_t respect = 0;
  int32_t health = 0;  // whole percent
  int32_t satiety = 0;
  int32_t mood = 0;
  std::vector<std::string> gained;  // possession flags of the registry, by name
  std::vector<std::string> lost;

  bool HasChanges() const;

  template <class V>
  void visit(V& v) {
    v("year", year);
    v("day", day);
    v("quarter", quarter);
    v("what", what);
    v("messages", messages);
    v("source", source);
    v("roubles", roubles);
    v("dollars", dollars);
    v("bottles", bottles);
    v("respect", respect);
    v("health", health);
    v("satiety", satiety);
    v("mood", mood);
    v("gained", gained);
    v("lost", lost);
  }
};

// The saved value: the version, the totals and the last entries, oldest first.
struct JournalRecord {
  int32_t version = 1;
  LifeTotals totals;
  std::vector<JournalEntry> entries;

  template <class V>
  void visit(V& v) {
    v("version", version);
    v("totals", totals);
    v("entries", entries);
  }
};

// Which source a press counts as: the first rule whose `call` ("Component.Operation", or
// "Component." for every operation of the component) matches the pressed binding.
struct JournalSourceRule {
  std::string call;
  std::string source;

  template <class V>
  void visit(V& v) {
    v("call", call);
    v("source", source);
  }
};

class Journal : public platform::Component, public platform::InputObserver, public LifeObserver {
 public:
  static constexpr size_t kKept = 500;
  // Entries past the last 500 are dropped a hundred at a time: dropping one with every new entry
  // would move all the others every time. Only the last 500 are shown and saved.
  static constexpr size_t kSlack = 100;
  static constexpr int32_t kVersion = 1;

  GameController* gameController = nullptr;
  ThingsController* thingsController = nullptr;
  JobController* jobController = nullptr;
  std::vector<JournalSourceRule> sources;
  // Net worth counts dollars and bottles at the best the exchange ever offers.
  double bestDollarRate = 0;
  int32_t bestBottlePrice = 0;
  // The journal panel: one row per entry shown, newest first; a day's first row carries the
  // day's header.
  platform::Object* panel = nullptr;
  std::vector<platform::Object*> rowDays;
  std::vector<platform::Object*> rowTitles;
  std::vector<platform::Object*> rowGains;
  std::vector<platform::Object*> rowLosses;
  platform::Object* pageText = nullptr;
  platform::Object* emptyText = nullptr;
  // The main screen's last lines, newest first.
  std::vector<platform::Object*> recentLines;
  int32_t page = 0;
  // The last entries of this life, oldest first (up to kSlack more than are kept), and its
  // running totals: kept by the journal, read by the console, the summary and the odds.
  std::vector<JournalEntry> entries;
  LifeTotals totals;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // platform::InputObserver
  void BeforeInput(const platform::Object& source) override;
  void AfterInput(const platform::Object& source) override;
  // LifeObserver
  void StepBegins(LifeStep step) override;
  void StepEnds(LifeStep step) override;
  void LifeSaving() override;

  // Watches no more presses or steps and writes nothing from here on, for a game nobody reads the
  // journal of (the simulator's bots): what it holds stays as it is.
  void StopWatching();

  // Operations of the panel.
  void Open();
  void Close();
  void Newer();
  void Older();

  // Net worth of the hero now, at the best rates.
  int64_t NetWorth() const;

  // Reads a saved journal into `out`; returns every fault found and leaves `out` alone unless
  // there are none.
  static std::vector<std::string> ReadRecord(const std::string& text, JournalRecord& out);

  // Every localization key the journal may look up: its own texts, every step's name and every
  // possession's (whatever the registry holds). The game does not start without them.
  static const std::vector<std::string>& TextKeys();

  // The age of a moment: "18 лет 5 дней" / "18 years 5 days", with the language's plurals.
  static std::string AgeText(const platform::Services& services, LifeQuarter quarter);
  static LifeQuarter QuarterOf(int32_t year, int32_t month, int32_t day, int32_t dayPart);

 private:
  struct Snapshot {
    int64_t roubles = 0, dollars = 0, bottles = 0, respect = 0;
    int32_t health = 0, satiety = 0, mood = 0;  // whole percent
    bool healthEmpty = false, satietyEmpty = false, moodEmpty = false;
    LifeQuarter quarter = 0;
    uint64_t possessions = 0;  // bit i: flag i of flags_
    uint64_t plays = 0;        // the status box's message count
    std::string job;
    bool magicShopOpen = false;
    bool endShown = false;
  };
  // An open press or step: the changes gathered so far outside its inner steps.
  struct Scope {
    std::string what;
    Source source = Source::Other;
    bool always = false;   // written even without a change (a birthday)
    bool pressed = false;  // a press, not a step of the life
    Snapshot from;         // where the part being gathered began
    JournalEntry entry;
    bool movedMoney = false;
    bool timePassed = false;  // a quarter-day or a few, not the age chosen for a new life
  };

  Snapshot Take() const;
  // Adds now - `scope.from` to the scope's entry, and starts its next part at `now`.
  void Gather(Scope& scope, const Snapshot& now);
  void Begin(std::string what, Source source, bool always, bool pressed);
  void End();
  // Writes the changes since the last entry that no press or step claimed.
  void Catch();
  // An entry that is only an event (a bar run empty, the magic shop open), dated now.
  void Event(const std::string& key);
  // Dates `e` now: the hero's age and the quarter of the day.
  void Date(JournalEntry& e) const;
  // Written when it changed something, showed a message, passed time or `always`.
  void Write(JournalEntry entry, Source source, bool counted, bool always);
  void Account(const JournalEntry& entry, Source source, bool counted);
  void Redraw();
  void Load();
  void SetAside(const std::string& text, const std::vector<std::string>& errors);
  std::string StepName(LifeStep step) const;
  std::string PressName(const platform::Object& source) const;
  Source PressSource(const platform::Object& source) const;
  int32_t Percent(platform::Object* image) const;
  platform::Object* StatusBox() const;
  // The entries shown and saved: the last kKept.
  size_t Shown() const { return std::min(entries.size(), kKept); }

  std::vector<std::pair<std::string, std::unique_ptr<platform::FieldRef>>> flags_;
  std::vector<Scope> scopes_;
  Snapshot baseline_;
  Snapshot lastEvents_;  // what the last event check saw: empty bars, the magic shop
  bool ready_ = false;
  bool stopped_ = false;
  bool dirty_ = true;
  platform::Engine* engine_ = nullptr;  // the one observed; it outlives its scenes
};

}  // namespace game
