#include "gambling/Row.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "gambling/GambleGame.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Registry.h"

namespace game {

namespace {

struct Stop {
  float y;
  const char* symbol;
};
// The strip wraps, so the Diamond stands at both ends.
constexpr Stop kStops[] = {{-3.5f, "Diamond"}, {-2.75f, "Crown"}, {-2.0f, "Melon"},
                           {-1.25f, "Bar"},    {-0.5f, "Seven"},  {0.25f, "Cherry"},
                           {1.0f, "Lemon"},    {1.75f, "Diamond"}};

// The strip in quarter units: a step leaves the bottom (-3.5) for the top (1.75) and goes one down.
constexpr int32_t kBottomQuarters = -14;
constexpr int32_t kTopQuarters = 7;

// The symbols of the strip, once each: the top stop shows the bottom one again.
constexpr size_t kSymbolCount = std::size(kStops) - 1;
constexpr double kStopSpacing = double{kStops[1].y} - double{kStops[0].y};

// A label's list: "|" between names that may hold commas, "," otherwise.
std::vector<std::string> SplitNames(const std::string& text) {
  const char separator = text.find('|') != std::string::npos ? '|' : ',';
  std::vector<std::string> names(1);
  for (char c : text)
    if (c == separator)
      names.emplace_back();
    else
      names.back() += c;
  for (std::string& name : names) {
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  }
  return names;
}

}  // namespace

template <class V>
void Row::visit(V& v) {
  v("randomValue", randomValue);
  v("timeInterval", timeInterval, platform::Domain::AtLeast(0));
  v("rowStopped", rowStopped);
  v("stoppedSlot", stoppedSlot);
  v("reel", reel);
}

template <class V>
void Row::operations(V& v) {
  v("StartRotating", &Row::StartRotating);
}

STREETLIFE_COMPONENT(Row)

std::string Row::SymbolAt(float y) {
  for (const Stop& s : kStops)
    if (y == s.y) return s.symbol;
  return "";
}

std::vector<std::string> Row::Symbols() {
  std::vector<std::string> symbols;
  for (const Stop& s : kStops) symbols.push_back(s.symbol);
  return symbols;
}

float Row::StepFrom(float y) {
  // A position on the quarter grid is stepped as a whole number of quarters, so it stays exactly
  // on the grid however many spins the game runs.
  const float quarters = y * 4.0f;
  if (std::fabs(quarters) < 1e6f && quarters == std::floor(quarters)) {
    int32_t q = static_cast<int32_t>(quarters);
    if (q <= kBottomQuarters) q = kTopQuarters;
    return static_cast<float>(q - 1) / 4.0f;
  }
  if (y <= -3.5f) y = 1.75f;
  return y - 0.25f;
}

std::vector<std::string> Row::NamesOn(const platform::Object& reel) {
  std::vector<std::string> names = SplitNames(reel.label);
  if (names.size() == kSymbolCount + 1 && names.back() == names.front()) names.pop_back();
  const bool named = names.size() == kSymbolCount &&
                     std::none_of(names.begin(), names.end(), [](auto& n) { return n.empty(); });
  if (named) return names;
  std::vector<std::string> own = Symbols();
  own.pop_back();
  return own;
}

std::string Row::NameOn(const platform::Object& reel, const std::string& symbol) {
  const std::vector<std::string> names = NamesOn(reel);
  for (size_t i = 0; i < kSymbolCount; ++i)
    if (kStops[i].symbol == symbol) return names[i];
  return symbol;
}

const std::string& Row::Texts::Place(double at) {
  for (const auto& [place, text] : places)
    if (std::memcmp(&place, &at, sizeof at) == 0) return text;
  // A reel stands on the quarter grid, so few places recur; one moved by hand may stand anywhere.
  if (places.size() >= 64) places.clear();
  places.emplace_back(at, platform::ToText(at));
  return places.back().second;
}

void Row::Publish(platform::Object& reel) {
  Texts texts;
  Publish(reel, texts);
}

void Row::Publish(platform::Object& reel, Texts& texts) {
  if (!texts.named || texts.label != reel.label) {
    texts.names = NamesOn(reel);
    texts.list.clear();
    for (const std::string& name : texts.names)
      texts.list += (texts.list.empty() ? "" : "|") + name;
    texts.label = reel.label;
    texts.named = true;
  }
  static const std::string kSymbols = "symbols", kStop = "stop", kSymbol = "symbol";
  reel.SetData(kSymbols, texts.list);
  const double y = reel.y();
  if (!std::isfinite(y)) {
    reel.SetData(kStop, "");
    reel.SetData(kSymbol, "");
    return;
  }
  // A position a hair off a stop (a float's rounding) counts as the stop.
  double at = (y - double{kStops[0].y}) / kStopSpacing;
  const double nearest = std::nearbyint(at);
  if (std::fabs(at - nearest) < 1e-4) at = nearest;
  const double count = static_cast<double>(kSymbolCount);
  at = std::fmod(at, count);
  if (at < 0) at += count;
  if (at >= count) at = 0;
  reel.SetData(kStop, texts.Place(at));
  const size_t inView = static_cast<size_t>(std::nearbyint(at)) % kSymbolCount;
  reel.SetData(kSymbol, texts.names[inView]);
}

void Row::PublishIfMoved() {
  if (!reel) return;
  const float y = reel->y();
  const bool same = published_ && (y == publishedY_ || (std::isnan(y) && std::isnan(publishedY_)));
  if (same && reel->label == publishedLabel_) return;
  Publish(*reel, texts_);
  published_ = true;
  publishedY_ = y;
  publishedLabel_ = reel->label;
}

int32_t Row::RoundUpToThree(int32_t steps) {
  if (steps % 3 == 1) return steps + 2;
  if (steps % 3 == 2) return steps + 1;
  return steps;
}

void Row::Awake() {
  rowStopped = true;
  PublishIfMoved();
  // Held weakly: a reel that goes away without its OnDestroy must never be called.
  std::weak_ptr<platform::Component> self = weak_from_this();
  GambleGame::HandlePulled(services()).Add(this, [self, this] {
    if (self.lock()) StartRotating();
  });
}

// A step publishes as it moves the strip; this catches a position or label set from outside.
void Row::Update() { PublishIfMoved(); }

void Row::OnDestroy() { GambleGame::HandlePulled(services()).Remove(this); }

void Row::StartRotating() {
  stoppedSlot.clear();
  StartRoutine("Rotate", Rotate());
}

platform::Routine Row::Rotate() {
  auto step = [this] {
    if (reel) reel->SetY(StepFrom(reel->y()));
    PublishIfMoved();
  };
  rowStopped = false;
  timeInterval = 0.025f;
  for (int32_t i = 0; i < kFastSteps; ++i) {
    step();
    co_await platform::WaitForSeconds(timeInterval);
  }
  randomValue = RoundUpToThree(services().random().Range(kSlowDrawMin, kSlowDrawEnd));
  // Single-precision products, rounded halves to even: R = 66 slows after step 16, not 17.
  const float r = static_cast<float>(randomValue);
  const int32_t slower = platform::RoundToInt(r * 0.25f);
  const int32_t slow = platform::RoundToInt(r * 0.5f);
  const int32_t slowest = platform::RoundToInt(r * 0.75f);
  const int32_t last = platform::RoundToInt(r * 0.95f);
  for (int32_t i = 0; i < randomValue; ++i) {
    step();
    if (i > slower) timeInterval = 0.05f;
    if (i > slow) timeInterval = 0.1f;
    if (i > slowest) timeInterval = 0.15f;
    if (i > last) timeInterval = 0.2f;
    co_await platform::WaitForSeconds(timeInterval);
  }
  stoppedSlot = reel ? SymbolAt(reel->y()) : "";
  rowStopped = true;
}

}  // namespace game
