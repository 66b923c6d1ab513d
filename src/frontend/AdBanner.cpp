/*
 * Connects the game screen to the advertising service and turns completed videos into rewards.
 * Asking for a reward only marks it pending and shows or loads a video; the money or the restored
 * hero comes later, when onRewardedFinished hears that a video was completed. A paid bonus starts
 * IRewardedTimer, which drains the timer image step by step; Update notices the empty image,
 * unlocks the button and fills the image again. That fill is the state the routine and Update
 * share, so changing it elsewhere would change the length of the cool-down.
 */
#include "frontend/AdBanner.h"

#include <limits>

#include "core/GameController.h"
#include "core/Healthbar.h"
#include "core/Moodbar.h"
#include "core/Satietybar.h"
#include "frontend/BonusAd.h"
#include "platform/AdSettings.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "shops/CatalogueShop.h"

namespace game {

template <class V>
void AdBanner::visit(V& v) {
  v("TimerImageFilled", TimerImageFilled);
  v("BonusButton", BonusButton);
  v("LoseScreen", LoseScreen);
  v("healthbar", healthbar);
  v("satietybar", satietybar);
  v("moodbar", moodbar);
  v("appID", appID);
  v("bannerID", bannerID);
  v("interstitialID", interstitialID);
  v("videoID", videoID);
  v("nativeBannerID", nativeBannerID);
  v("videRestoreLifeID", videRestoreLifeID);
  v("BonusValue", BonusValue);
  v("isBannerLoaded", isBannerLoaded);
  v("RewardedVideoBonus", RewardedVideoBonus);
  v("RewardedVideoRestore", RewardedVideoRestore);
}

// IRewardedTimer is a routine, started by name from onRewardedFinished, never from outside.
template <class V>
void AdBanner::operations(V& v) {
  v("ShowRewardVideo", &AdBanner::ShowRewardVideo);
  v("ShowRewardVideoRestore", &AdBanner::ShowRewardVideoRestore);
  v("Rewarded", &AdBanner::Rewarded);
  v("RewardedRestore", &AdBanner::RewardedRestore);
  v("onBannerEvent", &AdBanner::onBannerEvent);
  v("onBannerLoaded", &AdBanner::onBannerLoaded);
  v("onInterstitialEvent", &AdBanner::onInterstitialEvent);
  v("onRewardedVideoEvent", &AdBanner::onRewardedVideoEvent);
  v("onRewardedFinished", &AdBanner::onRewardedFinished);
  v("onNativeBannerEvent", &AdBanner::onNativeBannerEvent);
}

STREETLIFE_COMPONENT(AdBanner)

namespace {
// Paid to a hero with exactly 0 money, to whom a percentage would bring nothing. BonusAd writes
// this sum out in its offer, so the two must change together.
constexpr int64_t kBonusWhenBroke = 10000;
constexpr float kCoolDownStep = 0.01f;
}  // namespace

// With 10 percent, 12,345 counts as 123 hundreds and gives 1,230, while 99 gives 0 and a debt of
// 250 gives -20. If the product overflows, differing signs select the lowest value and equal signs
// the highest.
int64_t AdBanner::BonusFor(int32_t percent, int64_t money) {
  const int64_t hundreds = money / 100;
  int64_t bonus = 0;
  if (__builtin_mul_overflow(static_cast<int64_t>(percent), hundreds, &bonus))
    bonus = (percent < 0) != (hundreds < 0) ? std::numeric_limits<int64_t>::min()
                                            : std::numeric_limits<int64_t>::max();
  return bonus;
}

void AdBanner::Awake() {
  // The settings replace whatever the scene put in these four ID fields.
  const platform::AdSettings& settings = services().adSettings();
  appID = settings.applicationId;
  bannerID = settings.bannerId;
  videoID = settings.bonusVideoId;
  videRestoreLifeID = settings.restoreVideoId;
  platform::AdProperties properties;
  properties.isTesting = true;
  ad = &services().ads();

  using platform::AdChannel;
  // Wraps a member function as the callable the service expects. It captures the bare `this`, so
  // the component has to be alive whenever an event arrives.
  auto handler = [this](void (AdBanner::*fn)(std::string, std::string)) {
    return [this, fn](const std::string& eventName, const std::string& msg) {
      (this->*fn)(eventName, msg);
    };
  };
  // The handlers are added before Initialize and the first loads, so that events raised by those
  // calls already find them. The banner and the rewarded video have two each: one that logs and
  // one that acts.
  ad->AddHandler(AdChannel::Banner, this, handler(&AdBanner::onBannerEvent));
  ad->AddHandler(AdChannel::Banner, this, handler(&AdBanner::onBannerLoaded));
  ad->AddHandler(AdChannel::Interstitial, this, handler(&AdBanner::onInterstitialEvent));
  ad->AddHandler(AdChannel::RewardedVideo, this, handler(&AdBanner::onRewardedVideoEvent));
  ad->AddHandler(AdChannel::RewardedVideo, this, handler(&AdBanner::onRewardedFinished));
  ad->AddHandler(AdChannel::NativeBanner, this, handler(&AdBanner::onNativeBannerEvent));
  ad->Initialize(appID, properties);

  ad->LoadRewardedVideo(videoID);
  ad->LoadRewardedVideo(videRestoreLifeID);
  ad->ShowBanner(bannerID, -1, 50, platform::AdPosition::BottomCenter, 0, "Banner");
}

void AdBanner::Start() {
  if (TimerImageFilled) TimerImageFilled->SetActive(false);
  services().Log("AdBanner: adverts started, bonus " + platform::ToText(BonusValue) + "%");
}

void AdBanner::Update() {
  if (services().Instance<BonusAd>()) services().Instance<BonusAd>()->TextUpdate();
  // Ends the cool-down. Setting the fill back to 1 makes this test false on the next frame, so the
  // block runs once per cool-down, and gives the next IRewardedTimer a full image to drain; with
  // an empty one its loop would end at once.
  if (TimerImageFilled && TimerImageFilled->fillAmount() <= 0) {
    StopRoutine("IRewardedTimer");
    if (BonusButton) BonusButton->SetInteractable(true);
    TimerImageFilled->SetActive(false);
    if (ad) ad->LoadRewardedVideo(videoID);
    TimerImageFilled->SetFillAmount(1);
  }
}

// A request that finds no video stays pending: the player presses again once one has loaded,
// and whichever video completes first pays it.
void AdBanner::ShowRewardVideo() {
  RewardedVideoBonus = true;
  if (!ad) return;
  // The question names no video, so the one shown may have been loaded for the other reward. What
  // gets paid therefore depends on the pending flags, not on the video's ID.
  if (ad->IsRewardedVideoReady())
    ad->ShowRewardedVideo();
  else
    ad->LoadRewardedVideo(videoID);
}

void AdBanner::ShowRewardVideoRestore() {
  RewardedVideoRestore = true;
  if (!ad) return;
  if (ad->IsRewardedVideoReady())
    ad->ShowRewardedVideo();
  else
    ad->LoadRewardedVideo(videRestoreLifeID);
}

void AdBanner::Rewarded() {
  // Cleared first, so that a later video does not pay the same request again.
  RewardedVideoBonus = false;
  GameController* game = services().Instance<GameController>();
  if (!game) return;
  LifeStepScope step(game->lifeObserver, LifeStep::Bonus);
  // Saturating: a fortune near the 64-bit limit stays a fortune instead of wrapping into a debt.
  const bool flat = game->MoneyValue == 0 && !game->rules.bonusAtZeroLikeAny;
  // The flat sum applies only at exactly 0 and only while the rule bonusAtZeroLikeAny is off; with
  // the rule on, BonusFor gives 0 there.
  CatalogueShop::Add(game->MoneyValue,
                     flat ? kBonusWhenBroke : BonusFor(BonusValue, game->MoneyValue));
  if (services().Instance<BonusAd>() && services().Instance<BonusAd>()->BonusPanel)
    services().Instance<BonusAd>()->BonusPanel->SetActive(false);
}

void AdBanner::RewardedRestore() {
  RewardedVideoRestore = false;
  GameController* game = services().Instance<GameController>();
  // The game may be absent here: the end screen and the bars are still restored, and only the
  // price below is skipped.
  LifeStepScope step(game ? game->lifeObserver : nullptr, LifeStep::Restore);
  if (LoseScreen) LoseScreen->SetActive(false);
  if (healthbar) healthbar->SetHealth(0.25f);
  if (satietybar) satietybar->SetSatiety(0.25f);
  if (moodbar) moodbar->SetMood(0.25f);
  if (!game) return;
  // A quarter in whole hundreds is at most a quarter of the amount, of the same sign: no step
  // here can leave the range of its type.
  game->MoneyValue -= (game->MoneyValue / 100) * 25;
  // For example, 1,050 loses 250 and leaves 800, an amount below 100 loses nothing, and a debt of
  // 1,000 shrinks to 750.
  game->BottlesValue -= (game->BottlesValue / 100) * 25;
  game->DollarsValue -= (game->DollarsValue / 100) * 25;
}

// The fill falls in single precision: after 100 steps it is still a trace above 0, so the
// cool-down takes 101 pauses. The button and the timer change only after the first pause.
platform::Routine AdBanner::IRewardedTimer() {
  while (TimerImageFilled && TimerImageFilled->fillAmount() > 0) {
    co_await platform::WaitForSeconds(1);
    TimerImageFilled->SetFillAmount(TimerImageFilled->fillAmount() - kCoolDownStep);
    // Set again on each pass, the last one included; the button comes back only when Update next
    // finds the fill at or below 0.
    if (BonusButton) BonusButton->SetInteractable(false);
    TimerImageFilled->SetActive(true);
  }
}

void AdBanner::onBannerEvent(std::string eventName, std::string msg) {
  services().Log("AdBanner.onBannerEvent: " + eventName + " " + msg);
}

void AdBanner::onBannerLoaded(std::string eventName, std::string msg) {
  services().Log("AdBanner.onBannerLoaded: " + eventName + " " + msg);
  // Each banner event rewrites the flag, so one other than AdLoaded sets it to false.
  isBannerLoaded = eventName == platform::AdEvent::AdLoaded;
}

void AdBanner::onInterstitialEvent(std::string eventName, std::string msg) {
  services().Log("AdBanner.onInterstitialEvent: " + eventName + " " + msg);
  if (eventName == platform::AdEvent::AdLoaded && ad) ad->ShowInterstitial();
}

void AdBanner::onRewardedVideoEvent(std::string eventName, std::string msg) {
  services().Log("AdBanner.onRewardedVideoEvent: " + eventName + " " + msg);
}

// One completed video pays every reward still pending, the bonus first.
void AdBanner::onRewardedFinished(std::string eventName, std::string msg) {
  services().Log("AdBanner.onRewardedFinished: " + eventName + " " + msg);
  // Other events leave the pending flags as they are, so the reward can still be paid by a later
  // video.
  if (eventName != platform::AdEvent::RewardedVideoCompleted) return;
  if (RewardedVideoBonus) {
    Rewarded();
    StartRoutine("IRewardedTimer", IRewardedTimer());
  }
  // The order changes the sum, because the restore also takes its quarter from the bonus: at 10
  // percent, 1,000 becomes 1,100 and then 825, whereas restoring first would give 750 and then
  // 820.
  if (RewardedVideoRestore) RewardedRestore();
}

void AdBanner::onNativeBannerEvent(std::string eventName, std::string msg) {
  services().Log("AdBanner.onNativeBannerEvent: " + eventName + " " + msg);
}

}  // namespace game
