// The advertising service without a network: the game's own house adverts (tips about the game,
// from the localization table) in a banner at the bottom of the screen, and a rewarded "video"
// that is an overlay with a countdown in game seconds and a close button.
//
// Every path a network's provider can take happens here too, so the game's handlers meet them all
// before a real network is put in this one's place:
//   - a load becomes ready after `loadSeconds` (AdLoaded), or fails before Initialize;
//   - a video watched to its end sends RewardedVideoCompleted, then AdClosed;
//   - a video closed early sends AdClosed alone: no reward;
//   - showing while nothing is loaded, or while an advert plays, sends AdFailedToShow.
// A shown video is used up, as a network's is; the game loads the next one.
//
// Events wait in a queue and reach the handlers during Tick, that is in a frame, on the main
// thread. The screen objects form one tree that the runtime adopts as a layer (TakeScreenLayer):
//   adLayer ─┬─ adBanner     (text, style "banner", label "bottom", height 50 by default)
//            └─ adOverlay    (panel, style "overlay")
//                 ├─ adTitle       the advert's heading ("Test advert" when testing)
//                 ├─ adText        a tip about the game
//                 ├─ adCountdown   whole seconds left
//                 └─ adClose       button; a press ends the advert at once
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdService.h"
#include "platform/AdSettings.h"

namespace platform {

class DebugLog;
class LocalizationTable;
class Object;

// Its texts come from `texts` (the game's table) and its notes go to `log` when one is given.
class LocalAdService : public AdService {
 public:
  LocalAdService(AdSettings settings, const LocalizationTable& texts, DebugLog* log = nullptr);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  void AddHandler(AdChannel channel, const Component* owner, AdHandler handler) override;
  void RemoveHandlers(const Component* owner) override;
  void Initialize(const std::string& appId, const AdProperties& properties) override;
  void LoadRewardedVideo(const std::string& unitId) override;
  bool IsRewardedVideoReady() const override { return !readyVideos_.empty(); }
  void ShowRewardedVideo() override;
  void LoadInterstitial(const std::string& unitId) override;
  void ShowInterstitial() override;
  void ShowBanner(const std::string& unitId, int width, int height, AdPosition position,
                  int marginY, const std::string& instanceName) override;
  void Tick(double seconds) override;
  double SecondsToNextChange() const override;
  // Hands the tree over once; the service keeps pointers into it, so whoever takes it keeps it
  // for as long as the service is used (the runtime does, until the game ends).
  std::unique_ptr<Object> TakeScreenLayer() override;

  // Ends the advert on screen before its end, as its close button does; nothing when none plays.
  void CloseAdvert();

  bool initialized() const { return initialized_; }
  const std::string& applicationId() const { return applicationId_; }
  const AdProperties& properties() const { return properties_; }
  const AdSettings& settings() const { return settings_; }
  bool playing() const { return playing_.has_value(); }
  // Game seconds left of the advert on screen (0 when none plays).
  double secondsLeft() const { return playing_ ? playing_->left : 0; }
  // Rewarded videos loaded and not yet shown.
  size_t readyVideos() const { return readyVideos_.size(); }

  Object* layer() const { return layer_; }
  Object* banner() const { return banner_; }
  Object* overlay() const { return overlay_; }
  Object* title() const { return title_; }
  Object* body() const { return body_; }
  Object* countdown() const { return countdown_; }
  Object* closeButton() const { return close_; }

  // A banner tip lasts this long before the next one.
  static constexpr double kTipSeconds = 8;

 private:
  struct Load {
    AdChannel channel;
    std::string unit;
    double left;
  };
  struct Playing {
    AdChannel channel;  // RewardedVideo or Interstitial
    std::string unit;
    double left;
  };

  bool Loading(AdChannel channel, const std::string& unit) const;
  void StartLoad(AdChannel channel, const std::string& unit);
  void Loaded(const Load& load);
  void Play(AdChannel channel, std::deque<std::string>& ready);
  void Finish(bool watched);
  void ShowTip(Object* target, int index) const;
  void ShowCountdown();
  int TipCount() const;

  AdSettings settings_;
  const LocalizationTable& texts_;
  DebugLog* log_;
  AdEventHub events_;
  bool initialized_ = false;
  std::string applicationId_;
  AdProperties properties_;

  std::vector<Load> loads_;
  std::deque<std::string> readyVideos_, readyInterstitials_;
  std::optional<Playing> playing_;
  std::string bannerUnit_;
  int tip_ = 0;
  double tipLeft_ = 0;
  mutable std::string tipLanguage_;
  // What the banner shows as this service last wrote it.
  int bannerTip_ = -1;
  uint64_t bannerRevision_ = 0;
  std::string bannerLanguage_;
  mutable int tipCount_ = 0;

  std::unique_ptr<Object> owned_;  // the tree until the runtime takes it
  Object* layer_ = nullptr;
  Object* banner_ = nullptr;
  Object* overlay_ = nullptr;
  Object* title_ = nullptr;
  Object* body_ = nullptr;
  Object* countdown_ = nullptr;
  Object* close_ = nullptr;
  // The close button's binding holds this, not the service: a press after the service is gone
  // does nothing instead of reaching freed memory.
  std::shared_ptr<LocalAdService*> self_;
};

}  // namespace platform
