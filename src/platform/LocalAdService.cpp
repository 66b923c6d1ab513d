/*
 * Plays house adverts through a small timed state machine. A load request enters loads_ with its
 * seconds left; Tick counts it down and Loaded then puts the unit in a ready queue or brings up
 * the banner. Play takes the oldest ready unit onto the overlay, and Finish ends it, either from
 * Tick when time runs out or from CloseAdvert. Outcomes are posted to events_ and handed to the
 * handlers at the end of Tick, so without ticks nothing loads, ends or is reported. Methods write
 * through plain pointers into the screen tree, which must therefore outlive their use.
 */
#include "platform/LocalAdService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/DebugLog.h"
#include "platform/Localization.h"
#include "platform/NumberText.h"
#include "platform/Object.h"

namespace platform {

namespace {

constexpr int kMaxTips = 99;

// The provider works before the table is read and with tables that lack its keys (the engine's
// own fixtures): an advert with a plain English line beats no advert.
std::string Text(const LocalizationTable& texts, const std::string& key, const char* fallback) {
  try {
    return texts.Get(key);
  } catch (const std::exception&) {
    return fallback;
  }
}

// "Reward in {0} s" with the number in its place; a text without the mark gets it at the end.
std::string WithNumber(const std::string& pattern, int32_t n) {
  std::string number = ToText(n);
  size_t at = pattern.find("{0}");
  if (at == std::string::npos) return pattern + " " + number;
  // Replaces the first mark only; 3 is the length of "{0}".
  return pattern.substr(0, at) + number + pattern.substr(at + 3);
}

// Tips are counted from 0 here but from 1 in the table: index 0 gives "Ads.Tip1".
std::string TipKey(int index) { return "Ads.Tip" + ToText(static_cast<int32_t>(index + 1)); }

const char* ChannelName(AdChannel channel) {
  switch (channel) {
    case AdChannel::Banner:
      return "banner";
    case AdChannel::Interstitial:
      return "interstitial";
    case AdChannel::RewardedVideo:
      return "rewarded video";
    case AdChannel::NativeBanner:
      return "native banner";
  }
  return "advert";
}

// The parent owns the new object; the pointer returned is for use only while the tree lives.
Object* Add(Object* parent, const std::string& id, const std::string& kind,
            const std::string& style) {
  auto o = std::make_unique<Object>(id, kind);
  o->style = style;
  return parent->AddChild(std::move(o));
}

}  // namespace

// Builds the whole tree up front with the banner and overlay hidden, so later methods can write to
// the objects without null checks.
LocalAdService::LocalAdService(AdSettings settings, const LocalizationTable& texts, DebugLog* log)
    : settings_(std::move(settings)),
      texts_(texts),
      log_(log),
      self_(std::make_shared<LocalAdService*>(this)) {
  owned_ = std::make_unique<Object>("adLayer", "group");
  layer_ = owned_.get();
  banner_ = Add(layer_, "adBanner", "text", "banner");
  banner_->label = "bottom";
  banner_->height = 50;
  banner_->SetActive(false);
  overlay_ = Add(layer_, "adOverlay", "panel", "overlay");
  overlay_->layout = "column";
  overlay_->SetActive(false);
  title_ = Add(overlay_, "adTitle", "text", "title");
  body_ = Add(overlay_, "adText", "text", "");
  countdown_ = Add(overlay_, "adCountdown", "text", "");
  close_ = Add(overlay_, "adClose", "button", "button");
  close_->SetTextKey("Ads.Close");
  Binding press;
  // The button may outlive the service once the tree is handed over. Destroying self_ makes lock()
  // fail, which is what turns a late press into nothing.
  press.action = [weak = std::weak_ptr<LocalAdService*>(self_)] {
    if (auto alive = weak.lock()) (*alive)->CloseAdvert();
  };
  press.describe = "adClose";
  close_->onClick().push_back(std::move(press));
}

// Defined here because owned_ needs the complete Object type to delete it, and the header only
// declares that type.
LocalAdService::~LocalAdService() = default;

// Moving empties owned_, so a second call returns null, while layer_ and its siblings still point
// into the tree handed over.
std::unique_ptr<Object> LocalAdService::TakeScreenLayer() { return std::move(owned_); }

void LocalAdService::AddHandler(AdChannel channel, const Component* owner, AdHandler handler) {
  events_.AddHandler(channel, owner, std::move(handler));
}

void LocalAdService::RemoveHandlers(const Component* owner) { events_.RemoveHandlers(owner); }

void LocalAdService::Initialize(const std::string& appId, const AdProperties& properties) {
  initialized_ = true;
  applicationId_ = appId;
  properties_ = properties;
  if (log_)
    log_->Write("ads: local adverts for application \"" + appId + "\"" +
                (properties.isTesting ? ", test adverts" : ""));
}

bool LocalAdService::Loading(AdChannel channel, const std::string& unit) const {
  return std::any_of(loads_.begin(), loads_.end(),
                     [&](const Load& l) { return l.channel == channel && l.unit == unit; });
}

void LocalAdService::StartLoad(AdChannel channel, const std::string& unit) {
  if (!initialized_) {
    // A network refuses to load for an application it does not know yet.
    events_.Post(channel, AdEvent::AdFailedToLoad, "not initialised: \"" + unit + "\"");
    return;
  }
  // Even a load time of 0 becomes ready no sooner than the next Tick, since only Tick looks at the
  // time left.
  loads_.push_back({channel, unit, settings_.loadSeconds});
}

void LocalAdService::LoadRewardedVideo(const std::string& unitId) {
  // One video a unit: asking again while it loads or waits to be shown changes nothing.
  if (Loading(AdChannel::RewardedVideo, unitId) ||
      std::find(readyVideos_.begin(), readyVideos_.end(), unitId) != readyVideos_.end())
    return;
  // A video on screen has already left the ready queue, so its unit can be loaded again while it
  // plays.
  StartLoad(AdChannel::RewardedVideo, unitId);
}

void LocalAdService::LoadInterstitial(const std::string& unitId) {
  if (Loading(AdChannel::Interstitial, unitId) ||
      std::find(readyInterstitials_.begin(), readyInterstitials_.end(), unitId) !=
          readyInterstitials_.end())
    return;
  StartLoad(AdChannel::Interstitial, unitId);
}

void LocalAdService::ShowBanner(const std::string& unitId, int /*width*/, int height,
                                AdPosition position, int marginY, const std::string& instanceName) {
  // A new banner replaces the old one: one banner place on the screen.
  loads_.erase(std::remove_if(loads_.begin(), loads_.end(),
                              [](const Load& l) { return l.channel == AdChannel::Banner; }),
               loads_.end());
  // The old banner goes at once and the place stays empty until the new load is done, or for good
  // if that load is refused.
  banner_->SetActive(false);
  bannerUnit_ = unitId;
  banner_->label = position == AdPosition::TopCenter ? "top" : "bottom";
  // A height of 0 or less keeps the banner's present height, which may come from an earlier call.
  if (height > 0) banner_->height = static_cast<float>(height);
  banner_->SetPosition(0, static_cast<float>(marginY));
  if (log_) log_->Write("ads: banner \"" + instanceName + "\" for unit \"" + unitId + "\"");
  StartLoad(AdChannel::Banner, unitId);
}

void LocalAdService::Loaded(const Load& load) {
  switch (load.channel) {
    case AdChannel::RewardedVideo:
      readyVideos_.push_back(load.unit);
      break;
    case AdChannel::Interstitial:
      readyInterstitials_.push_back(load.unit);
      break;
    case AdChannel::Banner:
      tip_ = 0;
      tipLeft_ = kTipSeconds;
      // The text is written before the banner is made visible, so it never appears with an old
      // tip.
      ShowTip(banner_, tip_);
      banner_->SetActive(true);
      break;
    case AdChannel::NativeBanner:
      break;
  }
  events_.Post(load.channel, AdEvent::AdLoaded, load.unit);
}

void LocalAdService::ShowRewardedVideo() { Play(AdChannel::RewardedVideo, readyVideos_); }

void LocalAdService::ShowInterstitial() { Play(AdChannel::Interstitial, readyInterstitials_); }

void LocalAdService::Play(AdChannel channel, std::deque<std::string>& ready) {
  // Both channels share the one overlay, so an interstitial also blocks a video. A refused show
  // leaves the ready queue as it was.
  if (playing_) {
    events_.Post(channel, AdEvent::AdFailedToShow, "an advert is on screen already");
    return;
  }
  if (ready.empty()) {
    events_.Post(channel, AdEvent::AdFailedToShow,
                 std::string("no ") + ChannelName(channel) + " loaded");
    return;
  }
  playing_ = Playing{channel, ready.front(), settings_.videoSeconds};
  ready.pop_front();
  title_->SetText(properties_.isTesting ? Text(texts_, "Ads.TestAdvert", "Test advert")
                                        : Text(texts_, "Ads.Advert", "Advert"));
  // One past the banner's tip, so the two differ when there are at least two tips; ShowTip wraps
  // the index.
  ShowTip(body_, tip_ + 1);
  close_->SetText(Text(texts_, "Ads.Close", "Close"));
  // Needs playing_ to be set already, as it reads the channel and the time left from it.
  ShowCountdown();
  overlay_->SetActive(true);
  events_.Post(channel, AdEvent::AdOpened, playing_->unit);
}

void LocalAdService::CloseAdvert() {
  if (playing_) Finish(false);
}

// Requires an advert in playing_; both callers check. It is copied first because the events still
// need its unit after the reset, and by the time handlers run the screen is free for another
// advert.
void LocalAdService::Finish(bool watched) {
  Playing done = *playing_;
  playing_.reset();
  overlay_->SetActive(false);
  if (watched && done.channel == AdChannel::RewardedVideo)
    events_.Post(done.channel, AdEvent::RewardedVideoCompleted, done.unit);
  events_.Post(done.channel, AdEvent::AdClosed,
               (watched ? "watched: \"" : "closed early: \"") + done.unit + "\"");
}

void LocalAdService::ShowCountdown() {
  // Whole seconds, rounded up: the line reads 1 until the very end, never 0 while it is shown.
  auto left = static_cast<int32_t>(std::ceil(playing_->left));
  const char* fallback =
      playing_->channel == AdChannel::RewardedVideo ? "Reward in {0} s" : "Advert ends in {0} s";
  const char* key =
      playing_->channel == AdChannel::RewardedVideo ? "Ads.RewardIn" : "Ads.AdvertEndsIn";
  countdown_->SetText(WithNumber(Text(texts_, key, fallback), left));
}

int LocalAdService::TipCount() const {
  const LocalizationTable& table = texts_;
  // The count is kept per language. A count of 0 is looked up afresh each time, so tips are found
  // once the table has been read. Counting stops at the first gap: with Tip1, Tip2 and Tip4 the
  // answer is 2.
  if (tipLanguage_ != table.language() || tipCount_ == 0) {
    tipLanguage_ = table.language();
    tipCount_ = 0;
    while (tipCount_ < kMaxTips && table.Has(tipLanguage_, TipKey(tipCount_))) ++tipCount_;
  }
  return tipCount_;
}

void LocalAdService::ShowTip(Object* target, int index) const {
  int count = TipCount();
  // The zero check also guards the modulo. With 5 tips, index 5 shows the first one again.
  target->SetText(count == 0 ? "Streetlife" : Text(texts_, TipKey(index % count), "Streetlife"));
}

void LocalAdService::Tick(double seconds) {
  // A frame's time is never negative; a broken clock must not run adverts backwards.
  const double dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;

  // Finished loads are copied out before being erased, as Loaded needs their channel and unit
  // afterwards.
  std::vector<Load> done;
  for (auto it = loads_.begin(); it != loads_.end();) {
    it->left -= dt;
    if (it->left <= 0) {
      done.push_back(*it);
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Load& l : done) Loaded(l);

  if (playing_) {
    playing_->left -= dt;
    if (playing_->left <= 0)
      Finish(true);
    else
      ShowCountdown();
  }

  if (banner_->activeSelf()) {
    tipLeft_ -= dt;
    if (tipLeft_ <= 0) {
      // With no tips the divisor is 1 and tip_ stays 0. One Tick moves at most one tip on: 20
      // seconds against 8 left still advances by one, and the next tip gets its full time.
      tip_ = (tip_ + 1) % std::max(TipCount(), 1);
      tipLeft_ = kTipSeconds;
    }
    // Written again whenever the tip or the language changes, or anything else wrote the banner
    // since (its revision is no longer ours), so a change of language reaches it at once.
    const std::string& language = texts_.language();
    if (tip_ != bannerTip_ || banner_->revision() != bannerRevision_ ||
        language != bannerLanguage_) {
      ShowTip(banner_, tip_);
      bannerTip_ = tip_;
      // Read after the write, which itself moves the revision; a value taken before would make
      // every Tick write the banner again.
      bannerRevision_ = banner_->revision();
      bannerLanguage_ = language;
    }
  }

  // Last, so handlers see the finished state of this Tick, and a handler that starts a load does
  // not change loads_ while the loop above walks it.
  events_.Deliver();
}

double LocalAdService::SecondsToNextChange() const {
  // Queued events wait for a Tick, so one is wanted at once. With nothing pending at all the
  // answer is infinity.
  if (events_.queued() > 0) return 0;
  double next = std::numeric_limits<double>::infinity();
  for (const Load& l : loads_) next = std::min(next, l.left);
  if (playing_) {
    // The end, or the countdown's next whole second (it shows the seconds left rounded up).
    next = std::min(next, playing_->left - (std::ceil(playing_->left) - 1));
  }
  if (banner_->activeSelf()) next = std::min(next, tipLeft_);
  return std::max(next, 0.0);
}

}  // namespace platform
