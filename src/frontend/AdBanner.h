// The adverts of the game screen: the banner, the rewarded video that pays a bonus (then locks the
// bonus button for a cool-down of about 101 seconds) and the one that brings the hero back from the
// end screen. It speaks to the advertising service only through platform::AdService, so a
// network's provider can take the local one's place without a change here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/AdService.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace game {

class Healthbar;
class Satietybar;
class Moodbar;

class AdBanner : public platform::Component {
 public:
  // The service's single instance, taken when the component is created. Not a scene field: the
  // service is the engine's, never configured.
  platform::AdService* ad = nullptr;
  platform::Object* TimerImageFilled = nullptr;
  platform::Object* BonusButton = nullptr;
  platform::Object* LoseScreen = nullptr;
  Healthbar* healthbar = nullptr;
  Satietybar* satietybar = nullptr;
  Moodbar* moodbar = nullptr;
  std::string appID;
  std::string bannerID;
  std::string interstitialID;
  std::string videoID;
  std::string nativeBannerID;
  std::string videRestoreLifeID;
  int32_t BonusValue = 10;
  bool isBannerLoaded = false;
  bool RewardedVideoBonus = false;
  bool RewardedVideoRestore = false;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowRewardVideo();
  void ShowRewardVideoRestore();
  void Rewarded();
  void RewardedRestore();
  platform::Routine IRewardedTimer();

  void onBannerEvent(std::string eventName, std::string msg);
  void onBannerLoaded(std::string eventName, std::string msg);
  void onInterstitialEvent(std::string eventName, std::string msg);
  void onRewardedVideoEvent(std::string eventName, std::string msg);
  void onRewardedFinished(std::string eventName, std::string msg);
  void onNativeBannerEvent(std::string eventName, std::string msg);

  // percent × (money / 100): the share of the money counted in whole hundreds, the division
  // truncating toward zero (so it is negative for a debt), held at the limits of 64 bits.
  static int64_t BonusFor(int32_t percent, int64_t money);
};

}  // namespace game
