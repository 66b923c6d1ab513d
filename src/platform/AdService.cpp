/*
 * Queues advertising events and hands them to registered handlers at a chosen moment, and provides
 * a test service built on that queue. AdEventHub keeps handlers by channel and owner; Post only
 * stores an event, and Deliver runs the matching handlers. TestAdService logs its requests in
 * calls, passes Emit to the hub's queue and empties it in Tick.
 */
#include "platform/AdService.h"

#include <algorithm>
#include <limits>

#include "platform/Object.h"

namespace platform {

// Defined here because destroying a unique_ptr needs the complete Object, which the header only
// declares.
std::unique_ptr<Object> AdService::TakeScreenLayer() { return nullptr; }

void AdEventHub::AddHandler(AdChannel channel, const Component* owner, AdHandler handler) {
  handlers_.push_back({channel, owner, std::move(handler)});
}

// Drops the owner's handlers on every channel at once.
void AdEventHub::RemoveHandlers(const Component* owner) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [&](const Handler& h) { return h.owner == owner; }),
                  handlers_.end());
}

void AdEventHub::Post(AdChannel channel, const std::string& eventName, const std::string& msg) {
  pending_.push_back({channel, eventName, msg});
}

void AdEventHub::Deliver() {
  if (pending_.empty()) return;  // most frames
  std::vector<Pending> now;
  // Swapping empties pending_ first, so a handler may call Post without disturbing the loop over
  // now.
  now.swap(pending_);
  for (const Pending& p : now) {
    // Handlers are copied out before any runs, since one may add or remove handlers and so
    // invalidate handlers_. The copy is made anew per event, so a removal takes effect from the
    // next event on.
    std::vector<AdHandler> targets;
    for (const Handler& h : handlers_)
      if (h.channel == p.channel) targets.push_back(h.handler);
    for (auto& t : targets) t(p.eventName, p.msg);
  }
}

void TestAdService::Emit(AdChannel channel, const std::string& eventName, const std::string& msg) {
  events_.Post(channel, eventName, msg);
}

void TestAdService::AddHandler(AdChannel channel, const Component* owner, AdHandler handler) {
  events_.AddHandler(channel, owner, std::move(handler));
}

void TestAdService::RemoveHandlers(const Component* owner) { events_.RemoveHandlers(owner); }

void TestAdService::Initialize(const std::string& appId, const AdProperties& properties) {
  calls.push_back({"Initialize", appId + (properties.isTesting ? " testing" : "")});
}

void TestAdService::LoadRewardedVideo(const std::string& unitId) {
  calls.push_back({"LoadRewardedVideo", unitId});
}

void TestAdService::ShowRewardedVideo() { calls.push_back({"ShowRewardedVideo", ""}); }

void TestAdService::LoadInterstitial(const std::string& unitId) {
  calls.push_back({"LoadInterstitial", unitId});
}

void TestAdService::ShowInterstitial() { calls.push_back({"ShowInterstitial", ""}); }

void TestAdService::ShowBanner(const std::string& unitId, int width, int height, AdPosition,
                               int marginY, const std::string& instanceName) {
  calls.push_back({"ShowBanner", unitId + " " + std::to_string(width) + "x" +
                                     std::to_string(height) + " " + std::to_string(marginY) + " " +
                                     instanceName});
}

void TestAdService::Tick(double) { events_.Deliver(); }

double TestAdService::SecondsToNextChange() const {
  // Without a queued event a Tick here changes nothing, hence infinity.
  return events_.queued() > 0 ? 0 : std::numeric_limits<double>::infinity();
}

}  // namespace platform
