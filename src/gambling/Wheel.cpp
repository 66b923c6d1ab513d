#include "gambling/Wheel.h"

#include <limits>

#include "core/GameController.h"
#include "core/StatusBox.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

namespace {

enum class Effect { Lose, Win, HalfPrice };

struct Sector {
  int32_t angle;
  const char* text;
  Effect effect;
  int64_t amount;
};
// In the direction the wheel turns. The texts are the same in both languages, spacing included.
constexpr Sector kSectors[] = {
    {0, "-50 000 RUB", Effect::Lose, 50000},    {45, "+ 100 RUB", Effect::Win, 100},
    {90, "+ 2 000 RUB", Effect::Win, 2000},     {135, "+ 100 000 RUB", Effect::Win, 100000},
    {180, "- 20 000 RUB", Effect::Lose, 20000}, {225, "- 50%", Effect::HalfPrice, 0},
    {270, "+ 10 000 RUB", Effect::Win, 10000},  {315, "+ 1 000 RUB", Effect::Win, 1000}};

const Sector* SectorAt(int32_t angle) {
  for (const Sector& s : kSectors)
    if (s.angle == angle) return &s;
  return nullptr;
}

// The wheel's angle in whole degrees, 0..359. A reading a hair below 360 rounds to 360, which is
// the 0° sector and must pay as one.
int32_t WholeDegrees(double angle) { return platform::RoundToInt(static_cast<float>(angle)) % 360; }
int32_t WholeDegrees(const platform::Object& wheel) { return WholeDegrees(wheel.eulerZ()); }

}  // namespace

template <class V>
void Wheel::visit(V& v) {
  v("randomValue", randomValue);
  v("timeInterval", timeInterval, platform::Domain::AtLeast(0));
  v("spinAllowed", spinAllowed);
  v("finalAngle", finalAngle);
  v("statusBox", statusBox);
  v("winText", winText);
  v("priceText", priceText);
  v("wheelPrice", wheelPrice, platform::Domain::Above(0));
  v("wheel", wheel);
}

template <class V>
void Wheel::operations(V& v) {
  v("GameStart", &Wheel::GameStart);
}

STREETLIFE_COMPONENT(Wheel)

int32_t Wheel::Doubled(int32_t price) {
  // A wrapped price would be negative and pay the player for spinning.
  const int64_t twice = int64_t{price} * 2;
  if (twice > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (twice < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(twice);
}

std::string Wheel::PriceLabel(int32_t price) { return "(-" + platform::ToText(price) + " RUB)"; }

std::string Wheel::SectorText(int32_t angle) {
  const Sector* s = SectorAt(angle);
  return s ? s->text : "";
}

std::vector<int32_t> Wheel::SectorAngles() {
  std::vector<int32_t> angles;
  for (const Sector& s : kSectors) angles.push_back(s.angle);
  return angles;
}

int32_t Wheel::RestingAngle(double startAngle, int32_t steps) {
  // Step by step as the transform turns, so the reading rounds exactly as the spin's does.
  double angle = platform::Object::NormalizedAngle(startAngle);
  for (int32_t i = 0; i < steps; ++i) angle = platform::Object::NormalizedAngle(angle + kStep);
  if (WholeDegrees(angle) % 45 != 0) angle = platform::Object::NormalizedAngle(angle + kStep);
  return WholeDegrees(angle);
}

int64_t Wheel::MoneyAfter(int32_t angle, int64_t money) {
  const Sector* s = SectorAt(angle);
  if (!s) return money;
  switch (s->effect) {
    case Effect::Win:
      CatalogueShop::Add(money, s->amount);
      return money;
    case Effect::Lose:
      // A loss never takes the money below zero, and never lifts a debt to zero either.
      if (money >= s->amount) return money - s->amount;
      return money > 0 ? 0 : money;
    case Effect::HalfPrice:
      return money;
  }
  return money;
}

int32_t Wheel::PriceAfter(int32_t angle, int32_t price) {
  const Sector* s = SectorAt(angle);
  return s && s->effect == Effect::HalfPrice ? price / 2 : price;
}

void Wheel::Start() {
  spinAllowed = true;
  // The label names the price of the next spin from the first frame, not only after a spin.
  if (priceText) priceText->SetText(PriceLabel(wheelPrice));
}

void Wheel::GameStart() {
  GameController* g = services().Instance<GameController>();
  if (!g || !wheel) {
    services().Log("Wheel.GameStart: no game state or no wheel object; press ignored");
    return;
  }
  if (g->MoneyValue > wheelPrice && spinAllowed) {
    CatalogueShop::Add(g->MoneyValue, -static_cast<int64_t>(wheelPrice));
    wheelPrice = Doubled(wheelPrice);
    if (priceText) priceText->SetText(PriceLabel(wheelPrice));
    StartRoutine("Spin", Spin());
    return;
  }
  ShowStatus(statusBox, g->HaventEnoughMoney);
}

platform::Routine Wheel::Spin() {
  spinAllowed = false;
  randomValue = services().random().Range(kStepDrawMin, kStepDrawEnd);
  timeInterval = 0.1f;
  // Single-precision products, rounded halves to even: R = 21 slows after steps 10 and 18.
  const float r = static_cast<float>(randomValue);
  const int32_t slow = platform::RoundToInt(r * 0.5f);
  const int32_t slowest = platform::RoundToInt(r * 0.85f);
  for (int32_t i = 0; i < randomValue; ++i) {
    if (wheel) wheel->Rotate(kStep);
    if (i > slow) timeInterval = 0.2f;
    if (i > slowest) timeInterval = 0.4f;
    co_await platform::WaitForSeconds(timeInterval);
  }
  // An odd number of half-sector steps leaves the wheel between two sectors.
  if (wheel && WholeDegrees(*wheel) % 45 != 0) wheel->Rotate(kStep);
  finalAngle = wheel ? WholeDegrees(*wheel) : 0;
  ApplySector();
  spinAllowed = true;
}

void Wheel::ApplySector() {
  const Sector* s = SectorAt(finalAngle);
  if (!s) return;
  if (winText) winText->SetText(s->text);
  GameController* g = services().Instance<GameController>();
  LifeStepScope step(g ? g->lifeObserver : nullptr, LifeStep::WheelResult);
  if (g) g->MoneyValue = MoneyAfter(finalAngle, g->MoneyValue);
  if (s->effect == Effect::HalfPrice) {
    wheelPrice = PriceAfter(finalAngle, wheelPrice);
    // The label names the price of the next spin, so it follows the halving.
    if (priceText) priceText->SetText(PriceLabel(wheelPrice));
  }
}

}  // namespace game
