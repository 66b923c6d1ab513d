#include "gambling/Row.h"

#include <cmath>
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

int32_t Row::RoundUpToThree(int32_t steps) {
  if (steps % 3 == 1) return steps + 2;
  if (steps % 3 == 2) return steps + 1;
  return steps;
}

void Row::Awake() {
  rowStopped = true;
  // Held weakly: a reel that goes away without its OnDestroy must never be called.
  std::weak_ptr<platform::Component> self = weak_from_this();
  GambleGame::HandlePulled(services()).Add(this, [self, this] {
    if (self.lock()) StartRotating();
  });
}

void Row::OnDestroy() { GambleGame::HandlePulled(services()).Remove(this); }

void Row::StartRotating() {
  stoppedSlot.clear();
  StartRoutine("Rotate", Rotate());
}

platform::Routine Row::Rotate() {
  auto step = [this] {
    if (reel) reel->SetY(StepFrom(reel->y()));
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
