#include "frontend/StateHeader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/DigitGrouping.h"
#include "core/GameController.h"
#include "platform/Localization.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/Routine.h"

namespace game {

STREETLIFE_COMPONENT(StateHeader)

namespace {

// A bar's value in whole percent, as the shells show it.
int64_t Percent(const platform::Object* bar) {
  return bar ? platform::RoundToInt(static_cast<double>(bar->fillAmount()) * 100.0) : 0;
}

bool Empty(const platform::Object* bar) { return bar && !(bar->fillAmount() > 0); }

std::string Localized(const platform::LocalizationTable& table, const std::string& key,
                      const std::string& fallback) {
  return table.Has(table.language(), key) ? table.Get(key) : fallback;
}

}  // namespace

double StateHeader::SecondsToEnd(int running, int emptyBars, double fps, int32_t timeLeft) {
  if (timeLeft <= 0) return 0;
  if (emptyBars <= 0 || !(fps > 0)) return std::numeric_limits<double>::infinity();
  // Every frame each empty bar starts one more countdown routine, and each routine takes a step
  // off once a second from one second after its start: after t seconds the routines started
  // since take k·f·(t² − t)/2 steps, the ones already running about n·t. Solved for t.
  const double kf = emptyBars * fps;
  const double b = running - kf / 2;
  const double t = (-b + std::sqrt(b * b + 2 * kf * timeLeft)) / kf;
  return std::max(0.0, t);
}

void StateHeader::Watch(Watched& w, platform::Object* target, int64_t now,
                        const std::string& unit) {
  if (!target) return;
  if (w.seen && now != w.last) {
    const int64_t d = now - w.last;
    // "−" is the minus sign, for the eye and for screen readers; the amount is grouped as the
    // value beside it is.
    const uint64_t size = d < 0 ? 0 - static_cast<uint64_t>(d) : static_cast<uint64_t>(d);
    // Made in one buffer kept from change to change: several amounts change with every action.
    static const std::string kChange = "change", kChanges = "changes";
    change_.assign(d < 0 ? "−" : "+");
    if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      change_ += "9223372036854775808";
    else
      AppendGroupDigits(change_, static_cast<int64_t>(size));
    if (!unit.empty()) {
      change_ += ' ';
      change_ += unit;
    }
    target->SetData(kChange, change_);
    char count[24];
    char* end = std::to_chars(count, count + sizeof count, static_cast<int64_t>(++w.changes)).ptr;
    count_.assign(count, end);
    target->SetData(kChanges, count_);
  }
  w.seen = true;
  w.last = now;
}

void StateHeader::Alarm(platform::Object* bar, bool on, const std::string& text) {
  static const std::string kAlarm = "alarm", kNone;
  if (bar) bar->SetData(kAlarm, on ? text : kNone);
}

const std::string& StateHeader::AlarmPattern() {
  // The table's texts are read once, before the first frame; only the language changes after.
  const platform::LocalizationTable& table = services().localization();
  if (!alarmPatternMade_ || alarmPatternRead_ != table.isRead() ||
      alarmPatternLanguage_ != table.language()) {
    static const std::string kKey = "Screen.Alarm";
    alarmPattern_ = Localized(table, kKey, "{0} s to the end");
    alarmPatternLanguage_ = table.language();
    alarmPatternRead_ = table.isRead();
    alarmPatternMade_ = true;
  }
  return alarmPattern_;
}

void StateHeader::Update() {
  GameController* g = gameController;
  if (!g) return;
  Watch(bottles_, g->bottlebar, g->BottlesValue, "");
  Watch(money_, g->rublebar, g->MoneyValue, g->CurrencyRUB);
  Watch(dollars_, g->dollarbar, g->DollarsValue, g->CurrencyDOLLAR);
  Watch(respect_, respectText, g->RespectValue, "");
  Watch(health_, healthImage, Percent(healthImage), "%");
  Watch(satiety_, satietyImage, Percent(satietyImage), "%");
  Watch(mood_, moodImage, Percent(moodImage), "%");
  respectText_.Show(
      respectText, [g] { return GroupDigits(g->RespectValue); }, g->RespectValue);
  if (ageText && ageSource) ageText->SetText(ageSource->text());

  platform::Object* bars[] = {healthImage, satietyImage, moodImage};
  int empty = 0;
  for (platform::Object* b : bars) empty += Empty(b) ? 1 : 0;
  alarm_.clear();
  if (empty > 0) {
    const double fps = services().clock().deltaTime > 0 ? 1.0 / services().clock().deltaTime : 60.0;
    const int running =
        static_cast<int>(std::min<int64_t>(g->countdownStarts(), std::numeric_limits<int>::max()));
    const double t = SecondsToEnd(running, empty, fps, g->timeLeft);
    const int32_t seconds = std::isfinite(t) ? static_cast<int32_t>(std::ceil(t)) : 0;
    const std::string& pattern = AlarmPattern();
    size_t at = pattern.find("{0}");
    if (at == std::string::npos) {
      alarm_ = pattern;
    } else {
      alarm_.append(pattern, 0, at);
      alarm_ += platform::ToText(seconds);
      alarm_.append(pattern, at + 3);
    }
  }
  for (platform::Object* b : bars) Alarm(b, Empty(b), alarm_);
}

}  // namespace game
