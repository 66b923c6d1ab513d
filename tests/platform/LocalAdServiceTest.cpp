/*
 * Drives a local advert provider by hand: each test calls the service, advances it with Tick and
 * compares what was heard and what is on screen. Calls only queue their events and a later Tick
 * delivers them, so a check made straight after a call hears nothing. The fixture supplies known
 * texts, a load time of one second and a video of five, and a listener whose record is emptied by
 * each Take. The last test leaves the fixture and works through the game's console instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/LocalAdService.h"
#include "platform/Localization.h"
#include "platform/Object.h"
#include "support/GameConsole.h"

namespace platform {
namespace {

// Every event of every channel, as "channel event msg", in the order heard.
struct Listener : Component {
  std::vector<std::string> heard;
  // The listener passes itself as the owner of its handlers, which is what lets
  // RemoveHandlers(&listener) silence it later. The handlers keep a raw `this`, so the listener
  // must stay at its address while the service can still deliver events.
  void Listen(AdService& ads) {
    const std::pair<AdChannel, const char*> channels[] = {{AdChannel::Banner, "banner"},
                                                          {AdChannel::Interstitial, "interstitial"},
                                                          {AdChannel::RewardedVideo, "video"}};
    for (auto [channel, name] : channels)
      ads.AddHandler(channel, this,
                     [this, name = std::string(name)](const std::string& e, const std::string& m) {
                       heard.push_back(name + " " + e + " " + m);
                     });
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping empties the record as it is returned, so the next Take holds only what was heard in
    // between.
    out.swap(heard);
    return out;
  }
};

class LocalAdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts of the provider come from the game's table: give it a known one.
    texts.ReadFiles({{"ads.csv",
                      "Key,English,Russian\n"
                      "Ads.RewardIn,Reward in {0} s,Награда через {0} с\n"
                      "Ads.Close,Close,Закрыть\n"
                      "Ads.TestAdvert,Test advert,Тестовая реклама\n"
                      "Ads.Tip1,First tip,Первый совет\n"
                      "Ads.Tip2,Second tip,Второй совет\n"}});
    texts.SetLanguage("English");
    AdSettings settings;
    // Whole seconds keep the sums in the tests exact: a Tick(1) finishes a load, and a shown video
    // starts at 5.
    settings.videoSeconds = 5;
    settings.loadSeconds = 1;
    ads = std::make_unique<LocalAdService>(settings, texts);
    listener.Listen(*ads);
  }

  // Initialised, with `unit` loaded and its AdLoaded heard.
  void Loaded(const std::string& unit = "bonus") {
    ads->Initialize("app", AdProperties{true, false});
    ads->LoadRewardedVideo(unit);
    // One tick as long as loadSeconds both finishes the load and delivers AdLoaded, which the Take
    // below discards so that tests start with an empty record.
    ads->Tick(1);
    listener.Take();
  }
  // Runs the first click action directly, without asking whether the button is shown. The ASSERT
  // leaves only this helper when it fails; the calling test goes on.
  void Press(Object* button) {
    ASSERT_FALSE(button->onClick().empty());
    button->onClick().front().action();
  }

  // Declared before the service because the service goes on reading this table after construction,
  // as the banner test shows by switching the language. Members are destroyed in reverse order, so
  // the table goes last.
  LocalizationTable texts;
  std::unique_ptr<LocalAdService> ads;
  Listener listener;
};

using Heard = std::vector<std::string>;

TEST_F(LocalAdServiceTest, LoadsAfterTheDelayAndReportsInTheNextTick) {
  ads->Initialize("app", AdProperties{true, false});
  ads->LoadRewardedVideo("bonus");
  ads->LoadRewardedVideo("bonus");  // a second request for the same unit is the same video
  ads->LoadRewardedVideo("restore");
  // Two halves make up the one second of loading; 0.5 is exact in binary, so the second tick lands
  // on the limit and not just short of it.
  ads->Tick(0.5f);
  EXPECT_FALSE(ads->IsRewardedVideoReady());
  EXPECT_EQ(listener.Take(), Heard{});
  ads->Tick(0.5f);
  EXPECT_TRUE(ads->IsRewardedVideoReady());
  // Three requests but two videos: the repeated "bonus" is not counted again.
  EXPECT_EQ(ads->readyVideos(), 2u);
  EXPECT_EQ(listener.Take(), (Heard{"video AdLoaded bonus", "video AdLoaded restore"}));
  ads->LoadRewardedVideo("bonus");  // already waiting to be shown
  ads->Tick(5);
  EXPECT_EQ(ads->readyVideos(), 2u);
  EXPECT_EQ(listener.Take(), Heard{});
}

TEST_F(LocalAdServiceTest, RefusesWhatItCannotDo) {
  ads->LoadRewardedVideo("bonus");  // before Initialize
  ads->ShowRewardedVideo();         // nothing loaded
  ads->ShowInterstitial();
  ads->CloseAdvert();  // nothing on screen: nothing to close
  EXPECT_EQ(listener.Take(), Heard{}) << "events wait for a frame";
  // A frame of zero length still delivers the queue, so delivery depends on the call and not on
  // time passing. CloseAdvert adds no event, hence three events for four calls.
  ads->Tick(0);
  EXPECT_EQ(listener.Take(), (Heard{"video AdFailedToLoad not initialised: \"bonus\"",
                                    "video AdFailedToShow no rewarded video loaded",
                                    "interstitial AdFailedToShow no interstitial loaded"}));
  EXPECT_FALSE(ads->playing());
  EXPECT_FALSE(ads->overlay()->activeSelf());
}

TEST_F(LocalAdServiceTest, AVideoWatchedToTheEndLastsItsGameSecondsThenRewards) {
  Loaded();
  ads->ShowRewardedVideo();
  EXPECT_TRUE(ads->overlay()->activeSelf());
  EXPECT_FALSE(ads->IsRewardedVideoReady()) << "a shown video is used up";
  EXPECT_EQ(ads->title()->text(), "Test advert");
  EXPECT_EQ(ads->countdown()->text(), "Reward in 5 s");
  EXPECT_EQ(ads->closeButton()->text(), "Close");
  // 60 frames a second: the 300th frame is the one at which five seconds have passed.
  const float dt = 1.0f / 60;
  // After 299 frames about 4.98 s have passed and 0.02 s remain, yet the countdown says 1: it
  // rounds up and does not show 0 while the video still runs. The float nearest to 1/60 is
  // slightly above it, so 300 of them do reach 5.
  for (int frame = 1; frame < 300; ++frame) ads->Tick(dt);
  EXPECT_TRUE(ads->playing());
  EXPECT_EQ(ads->countdown()->text(), "Reward in 1 s");
  EXPECT_EQ(listener.Take(), Heard{"video AdOpened bonus"});
  ads->Tick(dt);
  EXPECT_FALSE(ads->playing());
  EXPECT_FALSE(ads->overlay()->activeSelf());
  // The order matters to a handler: the reward is reported before the advert is reported closed.
  EXPECT_EQ(listener.Take(),
            (Heard{"video RewardedVideoCompleted bonus", "video AdClosed watched: \"bonus\""}));
}

TEST_F(LocalAdServiceTest, ClosingEarlyEndsTheVideoWithoutAReward) {
  Loaded();
  ads->ShowRewardedVideo();
  ads->Tick(4.5f);
  EXPECT_EQ(ads->countdown()->text(), "Reward in 1 s");
  Press(ads->closeButton());
  EXPECT_FALSE(ads->overlay()->activeSelf()) << "the overlay goes at once";
  // Longer than the whole video, so a reward left pending by the early close would turn up here.
  ads->Tick(10);
  EXPECT_EQ(listener.Take(),
            (Heard{"video AdOpened bonus", "video AdClosed closed early: \"bonus\""}));
  EXPECT_FALSE(ads->IsRewardedVideoReady()) << "the closed video is used up";
}

TEST_F(LocalAdServiceTest, OneAdvertOnScreenAtATime) {
  Loaded("bonus");
  ads->LoadRewardedVideo("restore");
  ads->Tick(1);
  listener.Take();
  ads->ShowRewardedVideo();
  ads->Tick(2);
  ads->ShowRewardedVideo();  // refused: the first one goes on
  ads->Tick(2.5f);
  // 5 - 2 - 2.5 leaves 0.5. Had the refused call restarted the video, 2.5 would be left; had it
  // used up the waiting one, readyVideos would be 0.
  EXPECT_DOUBLE_EQ(ads->secondsLeft(), 0.5);
  EXPECT_EQ(ads->readyVideos(), 1u);
  ads->Tick(0.5f);
  EXPECT_EQ(listener.Take(),
            (Heard{"video AdOpened bonus", "video AdFailedToShow an advert is on screen already",
                   "video RewardedVideoCompleted bonus", "video AdClosed watched: \"bonus\""}));
  ads->ShowRewardedVideo();  // the other loaded video
  ads->Tick(0);
  EXPECT_EQ(listener.Take(), Heard{"video AdOpened restore"});
}

TEST_F(LocalAdServiceTest, EventsPostedByAHandlerWaitForTheNextFrame) {
  ads->Initialize("app", AdProperties{});
  // A second handler under the same owner as the recording ones. It shows the video while AdLoaded
  // is still being delivered, so AdOpened is posted in the middle of a Tick and must not be heard
  // until the next one.
  ads->AddHandler(AdChannel::RewardedVideo, &listener,
                  [this](const std::string& e, const std::string&) {
                    if (e == AdEvent::AdLoaded) ads->ShowRewardedVideo();
                  });
  ads->LoadRewardedVideo("bonus");
  ads->Tick(1);
  EXPECT_TRUE(ads->playing());
  EXPECT_EQ(listener.Take(), Heard{"video AdLoaded bonus"});
  ads->Tick(0);
  EXPECT_EQ(listener.Take(), Heard{"video AdOpened bonus"});
  // Drops the recording handlers and the one added above together, since they share an owner. The
  // five seconds that follow play the video to its end, so there would be events to hear.
  ads->RemoveHandlers(&listener);
  ads->Tick(5);
  EXPECT_EQ(listener.Take(), Heard{}) << "a removed owner hears nothing more";
}

TEST_F(LocalAdServiceTest, ABrokenFrameTimeMovesNothing) {
  Loaded();
  ads->ShowRewardedVideo();
  // Subtracted as they are, a negative frame would lengthen the video, and NaN would turn the
  // remaining time into NaN for good.
  for (float bad :
       {-3.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    ads->Tick(bad);
  EXPECT_DOUBLE_EQ(ads->secondsLeft(), 5.0);
  ads->Tick(std::numeric_limits<float>::infinity());
  EXPECT_DOUBLE_EQ(ads->secondsLeft(), 5.0) << "an infinite frame is no frame either";
}

TEST_F(LocalAdServiceTest, TheBannerShowsTipsAtTheBottomOnceLoaded) {
  ads->Initialize("app", AdProperties{});
  ads->ShowBanner("banner-unit", -1, 50, AdPosition::BottomCenter, 0, "Banner");
  EXPECT_FALSE(ads->banner()->activeSelf());
  // The banner takes the same one second to load as a video, and stays hidden until then.
  ads->Tick(1);
  EXPECT_EQ(listener.Take(), Heard{"banner AdLoaded banner-unit"});
  EXPECT_TRUE(ads->banner()->activeSelf());
  EXPECT_EQ(ads->banner()->label, "bottom");
  EXPECT_EQ(ads->banner()->height, 50);
  EXPECT_EQ(ads->banner()->text(), "First tip");
  // The table holds two tips, so two periods of kTipSeconds lead from the first tip through the
  // second and back.
  ads->Tick(static_cast<float>(LocalAdService::kTipSeconds));
  EXPECT_EQ(ads->banner()->text(), "Second tip");
  ads->Tick(static_cast<float>(LocalAdService::kTipSeconds));
  EXPECT_EQ(ads->banner()->text(), "First tip") << "the tips go round";
  texts.SetLanguage("Russian");
  ads->Tick(0);
  EXPECT_EQ(ads->banner()->text(), "Первый совет") << "the banner follows the language";
}

TEST_F(LocalAdServiceTest, TheLayerIsHandedOverOnceAndItsButtonOutlivesTheService) {
  // The caller now owns the tree while the service keeps working on it, so `layer` has to stay
  // alive for the rest of the test.
  std::unique_ptr<Object> layer = ads->TakeScreenLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->id(), "adLayer");
  EXPECT_EQ(ads->TakeScreenLayer(), nullptr);
  Loaded();
  ads->ShowRewardedVideo();
  EXPECT_TRUE(ads->overlay()->activeInHierarchy()) << "the service still drives the tree";
  Object* close = ads->closeButton();
  // The button belongs to `layer`, so the pointer stays valid after the service is gone. Its
  // action must still be there, since Press asserts that, but it has to do nothing: the overlay
  // stays active.
  ads.reset();
  Press(close);  // must not reach the freed service
  EXPECT_TRUE(close->parent()->activeSelf());
}

// The game's default provider: its tree beside the scene, found and pressed like the scene's own.
TEST(LocalAdServiceInGame, TheConsoleSeesTheAdvertAndPressesItsCloseButton) {
  auto c = support::FixtureConsole();
  auto* ads = dynamic_cast<LocalAdService*>(&c->game().ads());
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(support::Cmd(*c, "get #adOverlay.shown"), "false");
  // Unlike the fixture's Press, the console refuses a button that is hidden, here because its
  // overlay is.
  EXPECT_EQ(support::Cmd(*c, "press #adClose"), "error: not pressable: adClose is hidden");
  ads->Initialize("", AdProperties{true, false});
  ads->LoadRewardedVideo("");
  // Time runs through the game here and not through a direct Tick, so this also shows that the
  // game advances its advert provider.
  EXPECT_EQ(support::Cmd(*c, "seconds 1"), "ok");
  ASSERT_TRUE(ads->IsRewardedVideoReady());
  ads->ShowRewardedVideo();
  EXPECT_EQ(support::Cmd(*c, "get #adOverlay.shown"), "true");
  EXPECT_EQ(support::Cmd(*c, "press #adClose"), "ok");
  EXPECT_EQ(support::Cmd(*c, "get #adOverlay.shown"), "false");
  EXPECT_EQ(support::Cmd(*c, "call first.Go \"Other\""), "ok");
  EXPECT_EQ(support::Cmd(*c, "frames 1"), "ok");
  EXPECT_EQ(support::Cmd(*c, "get #adClose.shown"), "true") << "the layer outlives scenes";
}

}  // namespace
}  // namespace platform
