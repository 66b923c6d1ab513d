// The adverts of the game screen on the real scenes, with the local provider: the bonus, its
// cool-down, the restore of a lost life, and the requests that find no video.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "frontend/AdBanner.h"
#include "platform/LocalAdService.h"
#include "support/GameConsole.h"

namespace {

using support::Cmd;
using support::Get;
using support::NewLife;
using support::Ok;
using support::Text;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t Money(console::Console& c) { return Get(c, "GameController.MoneyValue").get<int64_t>(); }

void SetMoney(console::Console& c, int64_t money) {
  Ok(c, "set GameController.MoneyValue " + std::to_string(money));
}

// A new life whose first video has loaded.
std::unique_ptr<console::Console> ReadyLife(const std::string& language = "ru") {
  auto c = support::RealConsole(language);
  NewLife(*c);
  Ok(*c, "seconds 1");
  return c;
}

// Opens the offer and asks for the bonus video, as the player does.
void AskForBonus(console::Console& c) {
  Ok(c, "press #btnBonus");
  Ok(c, "press #BonusButton");
}

TEST(AdBanner, TheBonusIsAShareOfTheMoneyInWholeHundreds) {
  const struct {
    int64_t money, after;
  } cases[] = {
      {12345, 12345 + 1230},    {99, 99},         {0, 10000}, {100, 110}, {-500, -550}, {-99, -99},
      {5000000000, 5500000000}, {kMax - 5, kMax},  // held at the limit, never wrapped into a debt
      {kMin + 5, kMin},
  };
  auto c = ReadyLife();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.money);
    SetMoney(*c, k.money);
    Ok(*c, "call #BonusPanel.SetActive true");
    Ok(*c, "call AdBanner.Rewarded");
    EXPECT_EQ(Money(*c), k.after);
    EXPECT_EQ(Get(*c, "#BonusPanel.shown"), false) << "the paid offer closes";
  }
}

TEST(AdBanner, TheRestoreRefillsTheBarsToAQuarterAndTakesAQuarterInWholeHundreds) {
  const struct {
    int64_t money;
    int32_t bottles;
    int64_t dollars;
    int64_t moneyAfter;
    int32_t bottlesAfter;
    int64_t dollarsAfter;
  } cases[] = {
      {10050, 99, 400, 7550, 99, 300},
      {-10050, -400, -99, -7550, -300, -99},
      {0, 100, 199, 0, 75, 174},
      {kMin, std::numeric_limits<int32_t>::min(), kMax, kMin + 2305843009213693950LL,
       std::numeric_limits<int32_t>::min() + 536870900, kMax - 2305843009213693950LL},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.money);
    auto c = ReadyLife();
    SetMoney(*c, k.money);
    Ok(*c, "set GameController.BottlesValue " + std::to_string(k.bottles));
    Ok(*c, "set GameController.DollarsValue " + std::to_string(k.dollars));
    Ok(*c, "set #imgHealthBar.fill 0");
    Ok(*c, "set #imgSatietybar.fill 0.9");
    Ok(*c, "set GameController.timeLeft 0");
    Ok(*c, "frames 1");
    ASSERT_EQ(Get(*c, "#restoreGameEnd.shown"), true);
    Ok(*c, "call AdBanner.RewardedRestore");
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
    EXPECT_EQ(Money(*c), k.moneyAfter);
    EXPECT_EQ(Get(*c, "GameController.BottlesValue"), k.bottlesAfter);
    EXPECT_EQ(Get(*c, "GameController.DollarsValue"), k.dollarsAfter);
    for (const char* bar : {"#imgHealthBar", "#imgSatietybar", "#imgMoodbar"})
      EXPECT_EQ(Get(*c, std::string(bar) + ".fill").dump(), "0.25") << bar;
    Ok(*c, "frames 1");
    EXPECT_EQ(Get(*c, "GameController.timeLeft"), 10000) << "the life goes on";
    EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
  }
}

// The cool-down counts game seconds: one pause before anything shows, then 101 steps of 0.01 in
// single precision, the last of which empties the fill; the frame after, the button is re-armed.
TEST(AdBanner, TheCoolDownStartsASecondAfterTheBonusAndLasts101Seconds) {
  auto c = ReadyLife();
  AskForBonus(*c);
  EXPECT_EQ(Get(*c, "#adOverlay.shown"), true);
  Ok(*c, "seconds 4.9");
  EXPECT_EQ(Money(*c), 0) << "not yet watched to the end";
  Ok(*c, "seconds 0.1");
  ASSERT_EQ(Money(*c), 10000);
  auto* ads = dynamic_cast<platform::LocalAdService*>(&c->game().ads());
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->readyVideos(), 0u);

  Ok(*c, "seconds 0.5");
  EXPECT_EQ(Get(*c, "#BonusButton.enabled"), true);
  EXPECT_EQ(Get(*c, "#TimerImageFilled.shown"), false);
  Ok(*c, "seconds 1");
  EXPECT_EQ(Get(*c, "#BonusButton.enabled"), false);
  EXPECT_EQ(Get(*c, "#TimerImageFilled.shown"), true);
  EXPECT_EQ(Get(*c, "#TimerImageFilled.fill").dump(), "0.99");
  Ok(*c, "seconds 99");  // 100.5 s after the bonus: 100 steps
  const double trace = Get(*c, "#TimerImageFilled.fill").get<double>();
  EXPECT_GT(trace, 0.0) << "single-precision steps leave a trace after one hundred";
  EXPECT_LT(trace, 0.001);
  EXPECT_EQ(Get(*c, "#BonusButton.enabled"), false);
  Ok(*c, "press #btnBonus");  // the paid offer closed; open it again
  EXPECT_EQ(Cmd(*c, "press #BonusButton"), "error: not pressable: BonusButton is disabled");
  Ok(*c, "seconds 1");  // 101.5 s: the last step emptied it, and the frame after re-armed it
  EXPECT_EQ(Get(*c, "#BonusButton.enabled"), true);
  EXPECT_EQ(Get(*c, "#TimerImageFilled.shown"), false);
  EXPECT_EQ(Get(*c, "#TimerImageFilled.fill"), 1);
  Ok(*c, "seconds 1");
  EXPECT_EQ(ads->readyVideos(), 1u) << "a new bonus video was asked for";
  Ok(*c, "seconds 200");
  EXPECT_EQ(Money(*c), 10000) << "the cool-down pays nothing";
  EXPECT_EQ(Get(*c, "#BonusButton.enabled"), true);
}

TEST(AdBanner, AVideoClosedEarlyPaysNothingAndTheRequestStaysPending) {
  auto c = ReadyLife();
  SetMoney(*c, 12345);
  AskForBonus(*c);
  Ok(*c, "seconds 2");
  Ok(*c, "press #adClose");
  Ok(*c, "seconds 10");
  EXPECT_EQ(Money(*c), 12345);
  EXPECT_EQ(Get(*c, "AdBanner.RewardedVideoBonus"), true);
  EXPECT_EQ(Get(*c, "#TimerImageFilled.shown"), false) << "no cool-down without a bonus";
  EXPECT_EQ(Get(*c, "#BonusButton.enabled"), true);
  // The closed video was used up: the next press only loads one, the one after plays it.
  Ok(*c, "press #BonusButton");
  EXPECT_EQ(Get(*c, "#adOverlay.shown"), false);
  Ok(*c, "seconds 1");
  Ok(*c, "press #BonusButton");
  EXPECT_EQ(Get(*c, "#adOverlay.shown"), true);
  Ok(*c, "seconds 5");
  EXPECT_EQ(Money(*c), 12345 + 1230);
  EXPECT_EQ(Get(*c, "AdBanner.RewardedVideoBonus"), false);
}

TEST(AdBanner, ABonusThatFoundNoVideoIsPaidByTheRestoreVideo) {
  auto c = support::RealConsole("ru");
  NewLife(*c);
  AskForBonus(*c);  // nothing has loaded yet
  EXPECT_EQ(Get(*c, "#adOverlay.shown"), false);
  EXPECT_EQ(Get(*c, "AdBanner.RewardedVideoBonus"), true);
  Ok(*c, "seconds 1");
  EXPECT_EQ(Get(*c, "#adOverlay.shown"), false) << "a load never plays by itself";

  Ok(*c, "set #imgHealthBar.fill 0");
  Ok(*c, "set GameController.timeLeft 0");
  Ok(*c, "frames 1");
  ASSERT_EQ(Get(*c, "#restoreGameEnd.shown"), true);
  Ok(*c, "press #btnRestoreLife");
  EXPECT_EQ(Get(*c, "#adOverlay.shown"), true);
  Ok(*c, "seconds 5");
  // The bonus first (0 → 10 000), then the restore takes its quarter of that.
  EXPECT_EQ(Money(*c), 7500);
  EXPECT_EQ(Get(*c, "#imgHealthBar.fill").dump(), "0.25");
  EXPECT_EQ(Get(*c, "#restoreGameEnd.shown"), false);
  EXPECT_EQ(Get(*c, "AdBanner.RewardedVideoBonus"), false);
  EXPECT_EQ(Get(*c, "AdBanner.RewardedVideoRestore"), false);
  Ok(*c, "seconds 1");
  EXPECT_EQ(Get(*c, "#BonusButton.enabled"), false) << "the bonus started its cool-down";
}

TEST(AdBanner, EachGameSceneHasItsOwnAdvertsAndOneVideoPaysOnce) {
  auto c = ReadyLife();
  EXPECT_EQ(Get(*c, "AdBanner.isBannerLoaded"), true);
  EXPECT_EQ(Get(*c, "#adBanner.shown"), true);
  EXPECT_EQ(Text(*c, "#adBanner.text"), "Бутылки — валюта улицы. Сдавай их на рынке.");
  auto* ads = dynamic_cast<platform::LocalAdService*>(&c->game().ads());
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->properties().isTesting) << "test adverts are asked for";

  // Leave and start another life: the old scene's handlers must be gone with it.
  Ok(*c, "call GameController.panelLevelMainMenu");
  Ok(*c, "frames 1");
  NewLife(*c);
  Ok(*c, "seconds 1");
  AskForBonus(*c);
  Ok(*c, "seconds 5");
  EXPECT_EQ(Money(*c), 10000);
}

}  // namespace
