// The banner: made once after the first network has started, kept hidden until the game shows
// it, and left alone by scene changes. Also the hand-over of the network's start-up callback,
// which arrives on a thread of its own, to the main thread.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/ad_controllers.h"
#include "game/common.h"
#include "game/services.h"
#include "support/game_harness.h"

namespace {

using adsdk::AdFormat;
using adsdk::AdState;
using game::AdmobBanner;
using game::Common;
using testing_support::GameHarness;
using testing_support::HarnessOptions;
using Lines = std::vector<std::string>;

std::optional<adsdk::BannerScreenState> Banner(GameHarness& h) {
  return h.game->ads().Screen().banner;
}

int Banners(GameHarness& h) {
  int n = 0;
  for (const auto& ad : h.game->ads().Debug().mobileAds)
    if (ad.format == AdFormat::Banner) ++n;
  return n;
}

TEST(AdsBanner, ShowBeforeTheNetworkHasStartedDoesNothing) {
  GameHarness h;
  h.StartAtTitle();
  ASSERT_FALSE(h.game->ads().Mobile().IsInitialized());
  Common::ShowBanner();
  Common::HideBanner();
  Common::ShowBanner();
  EXPECT_FALSE(AdmobBanner::Inst->bannerView);
  EXPECT_FALSE(Banner(h));
  h.headless.RunFor(1);
  // The early call left nothing behind: the banner made later is hidden.
  ASSERT_TRUE(Banner(h));
  EXPECT_FALSE(Banner(h)->visible);
  EXPECT_TRUE(Banner(h)->loaded);
}

TEST(AdsBanner, LoadsHiddenUntilShownAndHidingTwiceIsHarmless) {
  GameHarness h;
  h.StartAtTitle();
  h.headless.RunFor(0.11);  // started at 0.1 s; the banner is made on the next main-thread drain
  ASSERT_TRUE(AdmobBanner::Inst->bannerView);
  EXPECT_EQ(AdmobBanner::Inst->bannerView.State(), AdState::Loading);
  EXPECT_EQ(AdmobBanner::Inst->bannerView.AdUnitId(), game::ServicesOf(h.engine).config.bannerUnit);
  EXPECT_EQ(AdmobBanner::Inst->bannerView.Size(), adsdk::AdSize::SmartBanner);
  EXPECT_EQ(AdmobBanner::Inst->bannerView.Position(), adsdk::AdPosition::Bottom);
  EXPECT_FALSE(AdmobBanner::Inst->bannerView.IsVisible());
  h.headless.RunFor(1);
  EXPECT_EQ(h.log.Count("HandleAdLoaded event received"), 1);
  ASSERT_TRUE(Banner(h));
  EXPECT_TRUE(Banner(h)->loaded);
  EXPECT_FALSE(Banner(h)->Drawn());

  Common::ShowBanner();
  EXPECT_TRUE(Banner(h)->Drawn());
  Common::ShowBanner();
  EXPECT_TRUE(Banner(h)->Drawn());
  Common::HideBanner();
  Common::HideBanner();
  ASSERT_TRUE(Banner(h)) << "hiding never destroys the banner";
  EXPECT_FALSE(Banner(h)->visible);
  Common::ShowBanner();
  EXPECT_TRUE(Banner(h)->Drawn());
  EXPECT_EQ(Banners(h), 1);
}

TEST(AdsBanner, SceneChangesNeitherShowNorHideIt) {
  GameHarness h;
  h.StartAtTitle();
  h.headless.RunFor(1);
  Common::ShowBanner();
  h.headless.Tap("btnPlay");
  ASSERT_EQ(h.engine.activeSceneName(), "HomeScene");
  h.headless.RunFor(1);
  EXPECT_TRUE(Banner(h)->Drawn());
  Common::HideBanner();
  h.headless.Tap("btnAnto");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  h.headless.RunFor(1);
  EXPECT_FALSE(Banner(h)->visible);
  // Requested once per run, whatever scenes came since.
  EXPECT_EQ(Banners(h), 1);
  EXPECT_EQ(h.log.Count("HandleAdLoaded event received"), 1);
}

TEST(AdsBanner, EventsAreLoggedWordForWord) {
  GameHarness h;
  h.StartAtTitle();
  h.headless.RunFor(1);
  Common::ShowBanner();
  const size_t mark = h.log.lines().size();
  ASSERT_TRUE(h.game->ads().ClickBanner());
  h.headless.RunFrame();
  EXPECT_EQ(h.LinesSince(mark),
            (Lines{"HandleAdOpened event received", "HandleAdLeavingApplication event received",
                   "HandleAdClosed event received"}));
  EXPECT_TRUE(Banner(h)->Drawn());
}

TEST(AdsBanner, FailedLoadIsLoggedAndNotRetried) {
  HarnessOptions o;
  o.ads.mobileFill = adsdk::Fill::Never();
  GameHarness h(o);
  h.StartAtTitle();
  h.headless.RunFor(1);
  EXPECT_EQ(h.log.Count("HandleFailedToReceiveAd event received with message: No fill: the "
                        "simulated mobile network has no ad for '" +
                        game::ServicesOf(h.engine).config.bannerUnit + "'"),
            1);
  h.game->ads().SetFill(adsdk::Network::Mobile, adsdk::Fill::Always());
  h.headless.RunFor(10);
  ASSERT_TRUE(AdmobBanner::Inst->bannerView) << "the banner stays in place without an ad";
  EXPECT_EQ(AdmobBanner::Inst->bannerView.State(), AdState::FailedToLoad);
  EXPECT_EQ(Banners(h), 1);
  Common::ShowBanner();  // shown without an ad: nothing to draw, nothing fails
  EXPECT_TRUE(Banner(h)->visible);
  EXPECT_FALSE(Banner(h)->Drawn());
}

TEST(AdsBanner, NetworkThatNeverStartsLeavesShowAndHideDoingNothing) {
  HarnessOptions o;
  o.ads.initLatencySeconds = 1e6;
  GameHarness h(o);
  h.StartRunThenPuzzle(0, 1, 0);
  h.headless.RunFor(5);  // past the banner check, which finds room
  EXPECT_EQ(h.log.Count("Banner ok."), 1);
  Common::HideBanner();
  EXPECT_FALSE(AdmobBanner::Inst->bannerView);
  EXPECT_FALSE(Banner(h));
}

// The network's start-up callback runs on its own thread; everything it leads to must happen
// on the main thread, in a later drain of the network's executor.
TEST(AdsBannerThreading, StartUpCallbackOnlyQueuesAndTheBannerIsMadeOnTheMainThread) {
  std::vector<std::thread::id> logThreads;  // written only by the thread that logs
  HarnessOptions o;
  o.ads.initLatencySeconds = 0.5;
  GameHarness h(o);
  const std::thread::id mainThread = std::this_thread::get_id();
  h.engine.log().AddSink([&](engine::LogLevel, const std::string&) {
    logThreads.push_back(std::this_thread::get_id());
  });
  h.StartAtTitle();
  adsdk::MobileAds& mobile = h.game->ads().Mobile();
  h.headless.RunFor(0.49);
  ASSERT_FALSE(mobile.IsInitialized());
  ASSERT_FALSE(AdmobBanner::Inst->bannerView);

  // Queued now, this action runs in the frame that completes the start-up, after the callback
  // and before anything the callback queued.
  struct Seen {
    bool ran = false;
    bool initialised = false;
    bool banner = true;
    std::thread::id thread;
  } seen;
  mobile.RunOnMainThread([&] {
    seen = {true, mobile.IsInitialized(), static_cast<bool>(AdmobBanner::Inst->bannerView),
            std::this_thread::get_id()};
  });
  h.headless.RunFrame();
  ASSERT_TRUE(seen.ran);
  EXPECT_TRUE(seen.initialised) << "the callback has run by then";
  EXPECT_FALSE(seen.banner) << "the callback itself made no banner";
  EXPECT_EQ(seen.thread, mainThread);
  ASSERT_TRUE(AdmobBanner::Inst->bannerView) << "made by the action the callback queued";
  EXPECT_FALSE(AdmobBanner::Inst->bannerView.IsVisible());

  bool loadedOnMain = false;
  AdmobBanner::Inst->bannerView.AddLoadedHandler(
      [&] { loadedOnMain = std::this_thread::get_id() == mainThread; });
  h.headless.RunFor(1);
  EXPECT_TRUE(loadedOnMain);
  EXPECT_EQ(h.log.Count("HandleAdLoaded event received"), 1);
  for (const auto& id : logThreads) EXPECT_EQ(id, mainThread);
  EXPECT_FALSE(logThreads.empty());
  EXPECT_EQ(Banners(h), 1);
}

}  // namespace
