// The advertising service as the game sees it: a banner, interstitials and rewarded videos, with
// events reported to handlers on the main thread during a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class Object;

enum class AdChannel { Banner, Interstitial, RewardedVideo, NativeBanner };
enum class AdPosition { BottomCenter, TopCenter };

// The event names the service reports.
namespace AdEvent {
inline constexpr const char* AdLoaded = "AdLoaded";
inline constexpr const char* AdFailedToLoad = "AdFailedToLoad";
inline constexpr const char* AdOpened = "AdOpened";
inline constexpr const char* AdClosed = "AdClosed";
inline constexpr const char* AdFailedToShow = "AdFailedToShow";
inline constexpr const char* RewardedVideoCompleted = "RewardedVideoCompleted";
}  // namespace AdEvent

struct AdProperties {
  bool isTesting = false;
  bool isAppMuted = false;
};

using AdHandler = std::function<void(const std::string& eventName, const std::string& msg)>;

// What every provider needs to report its events: the handlers by channel and owner, and a queue
// of events that waits for the next frame, since handlers are game code and run only in a frame.
class AdEventHub {
 public:
  void AddHandler(AdChannel channel, const Component* owner, AdHandler handler);
  void RemoveHandlers(const Component* owner);
  void Post(AdChannel channel, const std::string& eventName, const std::string& msg);
  // Runs the handlers of every queued event, in the order posted. Events posted by a handler
  // wait for the next call; a handler removed by an earlier one still hears the current event.
  void Deliver();
  size_t queued() const { return pending_.size(); }

 private:
  struct Handler {
    AdChannel channel;
    const Component* owner;
    AdHandler handler;
  };
  struct Pending {
    AdChannel channel;
    std::string eventName, msg;
  };
  std::vector<Handler> handlers_;
  std::vector<Pending> pending_;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // Handlers belong to a component, so that a destroyed scene leaves none behind.
  virtual void AddHandler(AdChannel channel, const Component* owner, AdHandler handler) = 0;
  virtual void RemoveHandlers(const Component* owner) = 0;
  virtual void Initialize(const std::string& appId, const AdProperties& properties) = 0;
  virtual void LoadRewardedVideo(const std::string& unitId) = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowBanner(const std::string& unitId, int width, int height, AdPosition position,
                          int marginY, const std::string& instanceName) = 0;
  // Called by the runtime once a frame: delivers queued events and advances the service's clock.
  virtual void Tick(double seconds) = 0;
  // Game seconds until a Tick would change something (an event to deliver, a load that ends, a
  // countdown's next whole second, the next banner tip): the runtime need not run frames before.
  // 0 asks for every frame, which is what a provider that cannot tell gets.
  virtual double SecondsToNextChange() const { return 0; }
  // The screen objects a provider draws by itself (a banner, a video with its close button), as
  // one tree handed over once, for the runtime to show beside every scene. Null for a provider
  // that draws nothing of its own (a network's SDK draws on its own surface).
  virtual std::unique_ptr<Object> TakeScreenLayer();
};

// A test double: records the calls, reports "ready" when told, and delivers events queued with
// Emit at the next Tick.
class TestAdService : public AdService {
 public:
  struct Call {
    std::string what, arg;
  };
  std::vector<Call> calls;
  bool ready = false;

  void Emit(AdChannel channel, const std::string& eventName, const std::string& msg = "");

  void AddHandler(AdChannel channel, const Component* owner, AdHandler handler) override;
  void RemoveHandlers(const Component* owner) override;
  void Initialize(const std::string& appId, const AdProperties& properties) override;
  void LoadRewardedVideo(const std::string& unitId) override;
  bool IsRewardedVideoReady() const override { return ready; }
  void ShowRewardedVideo() override;
  void LoadInterstitial(const std::string& unitId) override;
  void ShowInterstitial() override;
  void ShowBanner(const std::string& unitId, int width, int height, AdPosition position,
                  int marginY, const std::string& instanceName) override;
  void Tick(double seconds) override;
  double SecondsToNextChange() const override;

 protected:
  AdEventHub events_;
};

}  // namespace platform
