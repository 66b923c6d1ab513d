/*
 * Builds the end-of-life summary from the journal's totals and the game controller's current
 * state, shows it line by line and hands it on as text. Update calls Compose when the end screen
 * turns active; Compose gathers the lines, merges the life into the stored records, then fills
 * both the text objects and the plain text that Share passes on. Compose therefore changes state
 * beyond the screen: it marks the totals as ended and writes the records.
 */
#include "core/LifeSummary.h"

#include <utility>

#include "core/DigitGrouping.h"
#include "core/GameController.h"
#include "core/Journal.h"
#include "core/LifeRecords.h"
#include "core/Localized.h"
#include "core/SeededLife.h"
#include "core/Texts.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Registry.h"
#include "platform/Share.h"

namespace game {

namespace {

// The lines of the summary by what they sum: the games of chance are one line.
struct Group {
  const char* key;  // under "Summary.Source."
  std::vector<Source> sources;
};

// The order here is the order of the lines under both the earned and the spent heading. A source
// missing from every group would not show in the summary.
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"bottles", {Source::Bottles}},
      {"jobs", {Source::Jobs}},
      {"businesses", {Source::Businesses}},
      {"exchange", {Source::Exchange}},
      {"gambling", {Source::Slot, Source::Wheel}},
      {"bonus", {Source::Bonus}},
      {"food", {Source::Food}},
      {"health", {Source::Health}},
      {"study", {Source::Study}},
      {"rent", {Source::Rent}},
      {"government", {Source::Government}},
      {"purchases", {Source::Purchases}},
      {"fines", {Source::Fines}},
      {"restore", {Source::Restore}},
      {"other", {Source::Other}},
  };
  return groups;
}

// Amounts come in as positive flows, and `out` turns them negative for display. A currency with
// nothing moved is left out, so two zeros give an empty string.
std::string Money(int64_t roubles, int64_t dollars, const std::string& rub, const std::string& usd,
                  bool out) {
  std::string s;
  if (roubles != 0) s = Signed(out ? -roubles : roubles) + " " + rub;
  if (dollars != 0) s += (s.empty() ? "" : ", ") + Signed(out ? -dollars : dollars) + " " + usd;
  return s;
}

std::string Line(const platform::Services& services, const std::string& key,
                 const std::string& value) {
  return Localized(services, key) + ": " + value;
}

std::string OrNone(const platform::Services& services, const std::string& value) {
  return value.empty() ? Localized(services, "Summary.None") : value;
}

// The records a life can set, by the words that announce each.
constexpr std::pair<Record, const char*> kNewRecords[] = {
    {Record::LongestLife, "Records.New.LongestLife"},
    {Record::RichestPeak, "Records.New.RichestPeak"},
    {Record::FastestOffice, "Records.New.FastestOffice"},
    {Record::MostFromGambling, "Records.New.MostFromGambling"}};

std::string CheckTextKeys(const platform::Services& services) {
  return MissingTexts(services, LifeSummary::TextKeys(), "the summary's");
}

// Initialising this constant registers the check before any life is summed up; the comma
// expression only supplies its value.
const bool kTextCheck = (platform::AddStartupCheck(CheckTextKeys), true);

}  // namespace

template <class V>
void LifeSummary::visit(V& v) {
  v("gameController", gameController);
  v("journal", journal);
  v("seededLife", seededLife);
  v("endScreen", endScreen);
  v("lines", lines);
  v("recordLines", recordLines);
  v("shareResult", shareResult);
  v("text", text);
}

template <class V>
void LifeSummary::operations(V& v) {
  v("Compose", &LifeSummary::Compose);
  v("Share", &LifeSummary::Share);
}

STREETLIFE_COMPONENT(LifeSummary)

const std::vector<std::string>& LifeSummary::TextKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {"Summary.Title",        "Summary.Age",
                                  "Summary.Days",         "Summary.Peak",
                                  "Summary.Home",         "Summary.Transport",
                                  "Summary.Job",          "Summary.Earned",
                                  "Summary.Spent",        "Summary.None",
                                  "Summary.LargestGain",  "Summary.LargestLoss",
                                  "Summary.Shared.Sheet", "Summary.Shared.Clipboard",
                                  "Summary.Shared.File",  "Summary.Shared.Failed",
                                  "Records.SetAside"};
    // Built from the same tables Compose reads, so a new group or record has its text checked
    // without a second list to maintain.
    for (const Group& group : Groups()) k.push_back(std::string("Summary.Source.") + group.key);
    for (const auto& [record, key] : kNewRecords) k.push_back(key);
    return k;
  }();
  return keys;
}

void LifeSummary::Update() {
  const bool shown = endScreen && endScreen->activeSelf();
  // Acts only on the change from hidden to shown. Composing on each update would load and store
  // the records every time; hiding the screen arms it again.
  if (shown && !shown_) Compose();
  shown_ = shown;
}

void LifeSummary::Compose() {
  if (!gameController || !journal) return;
  const GameController& g = *gameController;
  LifeTotals& t = journal->totals;
  const std::string& rub = g.CurrencyRUB;
  const std::string& usd = g.CurrencyDOLLAR;
  const std::string reason = g.textEndReason ? g.textEndReason->text() : "";

  std::vector<std::string> out;
  const LifeQuarter now = Journal::QuarterOf(g._year, g._month, g.currDayLive, g._dayPart);
  out.push_back(Line(services(), "Summary.Age",
                     Journal::AgeText(services(), now) + (reason.empty() ? "" : " — " + reason)));
  // Four quarters make a day and an unfinished day is dropped: 403 quarters give 100 days.
  const int64_t days = t.QuartersLived() / 4;
  out.push_back(Line(services(), "Summary.Days",
                     platform::ToText(days) + " " + Plural(services(), "Journal.Days", days)));
  if (seededLife) out.push_back(seededLife->CodeLine());
  out.push_back(Line(
      services(), "Summary.Peak",
      GroupDigits(t.peakWorth) + " " + rub +
          (t.peakQuarter >= 0 ? " (" + Journal::AgeText(services(), t.peakQuarter) + ")" : "")));
  out.push_back(Line(services(), "Summary.Home", OrNone(services(), g.PropertValue)));
  out.push_back(Line(services(), "Summary.Transport", OrNone(services(), g.TransportValue)));
  out.push_back(Line(services(), "Summary.Job", OrNone(services(), t.bestJob)));
  // Two passes over the same groups, first what came in, then what went out. A source can appear
  // in both, as a game does with its prizes and its stakes.
  for (const bool spent : {false, true}) {
    out.push_back(Localized(services(), spent ? "Summary.Spent" : "Summary.Earned"));
    bool any = false;
    for (const Group& group : Groups()) {
      int64_t roubles = 0, dollars = 0;
      // The gambling group adds up the slot and the wheel; the others hold a single source. The
      // sum saturates rather than wrapping round.
      for (Source s : group.sources) {
        const MoneyFlow& f = t.Of(s);
        roubles = SaturatingAdd(roubles, spent ? f.roublesOut : f.roublesIn);
        dollars = SaturatingAdd(dollars, spent ? f.dollarsOut : f.dollarsIn);
      }
      if (roubles == 0 && dollars == 0) continue;
      any = true;
      out.push_back("  " + Line(services(), std::string("Summary.Source.") + group.key,
                                Money(roubles, dollars, rub, usd, spent)));
    }
    if (!any) out.push_back("  " + Localized(services(), "Summary.None"));
  }
  // A negative moment means no such entry was ever seen, so the line says none instead of showing
  // a zero amount.
  auto largest = [&](const char* key, int64_t amount, const std::string& what, LifeQuarter when) {
    if (when < 0) return Line(services(), key, Localized(services(), "Summary.None"));
    return Line(services(), key,
                Signed(amount) + " " + rub + " — " + what + " (" +
                    Journal::AgeText(services(), when) + ")");
  };
  out.push_back(
      largest("Summary.LargestGain", t.largestGain, t.largestGainWhat, t.largestGainQuarter));
  // The loss is held as a positive amount, so it is negated here to read as a loss.
  out.push_back(
      largest("Summary.LargestLoss", -t.largestLoss, t.largestLossWhat, t.largestLossQuarter));

  // The records: this life counts once, however often its end screen shows.
  std::string asideKey;
  LifeRecords records = LoadRecords(services(), asideKey);
  // The flag must be read before it is set below, or the life would never be counted. Since `t`
  // refers to the journal's own totals, composing again passes false and livesPlayed stays as it
  // is.
  const std::vector<Record> set = AddLife(records, t, !t.ended);
  t.ended = true;
  StoreRecords(services(), records);
  std::vector<std::string> news;
  // A key here means the old records could not be read. That notice comes first, ahead of the
  // records this life set against the fresh ones.
  if (!asideKey.empty())
    news.push_back(Localized(services(), "Records.SetAside") + " (" + asideKey + ")");
  for (Record r : set)
    for (const auto& [record, key] : kNewRecords)
      if (r == record) news.push_back(Localized(services(), key));

  text = Localized(services(), "Summary.Title") + (g.Name.empty() ? "" : " — " + g.Name) + "\n";
  // The text takes every line, while the screen shows as many as it has objects for: with 20 lines
  // and 17 objects, the last three are only in the text.
  for (size_t i = 0; i < out.size(); ++i) {
    text += out[i] + "\n";
    if (i < lines.size() && lines[i]) {
      lines[i]->SetText(out[i]);
      lines[i]->SetActive(true);
    }
  }
  // Hides the objects left over, which may still show lines from an earlier, longer summary.
  for (size_t i = out.size(); i < lines.size(); ++i)
    if (lines[i]) lines[i]->SetActive(false);
  for (size_t i = 0; i < recordLines.size(); ++i) {
    if (!recordLines[i]) continue;
    recordLines[i]->SetActive(i < news.size());
    if (i < news.size()) recordLines[i]->SetText(news[i]);
  }
  for (const std::string& n : news) text += n + "\n";
  // A message from an earlier share does not belong to the summary just written.
  if (shareResult) shareResult->SetActive(false);
}

void LifeSummary::Share() {
  // Sharing before the end screen has composed anything runs the whole of Compose, counting of the
  // life included. Otherwise the last composed text goes out unchanged.
  if (text.empty()) Compose();
  const platform::Shared shared = services().share().Share(text, "summary");
  std::string result;
  switch (shared.where) {
    case platform::Shared::Where::Sheet:
      result = Localized(services(), "Summary.Shared.Sheet");
      break;
    case platform::Shared::Where::Clipboard:
      result = Localized(services(), "Summary.Shared.Clipboard");
      break;
    case platform::Shared::Where::File:
      // Only the file case has a path to show, which is filled into the localized sentence.
      result = Fill(Localized(services(), "Summary.Shared.File"), shared.path);
      break;
    case platform::Shared::Where::Nowhere:
      result = Localized(services(), "Summary.Shared.Failed") +
               (shared.error.empty() ? "" : " (" + shared.error + ")");
      break;
  }
  if (shareResult) {
    shareResult->SetText(result);
    shareResult->SetActive(true);
  }
}

}  // namespace game
