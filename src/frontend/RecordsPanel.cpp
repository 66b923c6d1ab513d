/*
 * Fills and shows the panel of best results. Open loads the records anew on every call, builds one
 * text per record and hands them to the line objects by position, so the order of the texts
 * decides which object shows which record. TextKeys feeds a startup check for missing texts.
 */
#include "frontend/RecordsPanel.h"

#include <string>

#include "core/DigitGrouping.h"
#include "core/Journal.h"
#include "core/LifeRecords.h"
#include "core/Localized.h"
#include "core/Texts.h"
#include "platform/NumberText.h"
#include "platform/PrefsStore.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void RecordsPanel::visit(V& v) {
  v("panel", panel);
  v("lines", lines);
  v("notice", notice);
}

template <class V>
void RecordsPanel::operations(V& v) {
  v("Open", &RecordsPanel::Open);
  v("Close", &RecordsPanel::Close);
}

STREETLIFE_COMPONENT(RecordsPanel)

namespace {
std::string CheckTextKeys(const platform::Services& services) {
  return MissingTexts(services, RecordsPanel::TextKeys(), "the records'");
}
// Initialising this constant registers the check; the comma expression only gives the call a value
// to store.
const bool kTextCheck = (platform::AddStartupCheck(CheckTextKeys), true);
}  // namespace

const std::vector<std::string>& RecordsPanel::TextKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {
        "Records.Lives",         "Records.LongestLife",      "Records.RichestPeak",
        "Records.FastestOffice", "Records.MostFromGambling", "Records.SetAside",
        "Summary.None"};
    // "Records.Quarters" is a base name that Open passes to Plural with a count, so its keys come
    // from PluralKeys.
    for (std::string& key : PluralKeys("Records.Quarters")) k.push_back(std::move(key));
    return k;
  }();
  return keys;
}

void RecordsPanel::Open() {
  std::string asideKey;
  // A key left in asideKey turns on the notice below and is shown in it.
  const LifeRecords r = LoadRecords(services(), asideKey);
  const std::string none = Localized(services(), "Summary.None");
  const std::string rub = Localized(services(), "Other.CurrencyRUB");
  auto line = [this](const char* key, const std::string& value) {
    return Localized(services(), key) + ": " + value;
  };
  // A negative longestLife or fastestOffice means no record yet. Gambling has its own flag, so a
  // best result of 0 or less is still shown.
  const std::string texts[] = {
      line("Records.Lives", platform::ToText(r.livesPlayed)),
      line("Records.LongestLife",
           r.longestLife < 0 ? none : Journal::AgeText(services(), r.longestLife)),
      line("Records.RichestPeak",
           r.livesPlayed > 0 ? GroupDigits(r.richestPeak) + " " + rub : none),
      line("Records.FastestOffice",
           r.fastestOffice < 0 ? none
                               : platform::ToText(r.fastestOffice) + " " +
                                     Plural(services(), "Records.Quarters", r.fastestOffice)),
      line("Records.MostFromGambling", r.gambled ? Signed(r.mostFromGambling) + " " + rub : none),
  };
  // The scene may hold more or fewer objects than the five texts: with seven, the last two are
  // hidden; with three, the last two texts are dropped.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i]) continue;
    lines[i]->SetActive(i < std::size(texts));
    if (i < std::size(texts)) lines[i]->SetText(texts[i]);
  }
  if (notice) {
    notice->SetActive(!asideKey.empty());
    notice->SetText(
        asideKey.empty() ? "" : Localized(services(), "Records.SetAside") + " (" + asideKey + ")");
  }
  if (panel) panel->SetActive(true);
}

void RecordsPanel::Close() {
  if (panel) panel->SetActive(false);
}

}  // namespace game
