// When the desktop frame loop wakes: input only when idle, timers and ads otherwise.
#include <gtest/gtest.h>

#include "adsdk/simulation.h"
#include "frontends/desktop/frame_pacing.h"

namespace {

using desktop::NextFrameDue;
using desktop::PacingInput;

TEST(FramePacing, IdleWaitsForInputAloneAndTimersWakeOnTime) {
  struct Case {
    PacingInput in;
    int64_t due;
  };
  const Case cases[] = {
      {{-1, false, 5'000'000}, -1},                // nothing pending: sleep until input
      {{7'500'000, false, 5'000'000}, 7'500'000},  // the next timed routine
      {{-1, true, 5'000'000}, 5'016'667},          // ads under way: the next frame
      {{5'010'000, true, 5'000'000}, 5'010'000},   // whichever comes first
      {{9'000'000, true, 5'000'000}, 5'016'667},
  };
  for (const Case& c : cases) EXPECT_EQ(NextFrameDue(c.in), c.due);
}

TEST(FramePacing, WaitsRoundUpSoTimersNeverFireEarly) {
  EXPECT_EQ(desktop::WaitMillis(-1, 100), -1);
  EXPECT_EQ(desktop::WaitMillis(100, 100), 0);
  EXPECT_EQ(desktop::WaitMillis(50, 100), 0);
  EXPECT_EQ(desktop::WaitMillis(1101, 100), 2);
  EXPECT_EQ(desktop::WaitMillis(1100, 100), 1);
  EXPECT_EQ(desktop::WaitMillis(int64_t{1} << 50, 0), 24 * 3600 * 1000);
}

TEST(FramePacing, AdsNeedFramesWhileSomethingIsUnderWayOnly) {
  adsdk::BehaviourConfig config;
  config.initLatencySeconds = 0.1;
  config.loadLatencySeconds = 0.5;
  adsdk::Simulation ads(config);
  // Waiting for the first network to report ready.
  EXPECT_TRUE(desktop::AdsNeedFrames(ads));
  ads.Update(0.2);
  // Nobody started it: no reason to keep ticking once its start-up time is long past.
  ads.Update(1.2);
  EXPECT_FALSE(desktop::AdsNeedFrames(ads));

  bool initialised = false;
  ads.Mobile().Initialize([&](const adsdk::InitializationStatus&) { initialised = true; });
  ads.Update(1.4);
  ASSERT_TRUE(initialised);
  adsdk::InterstitialAd ad(ads.Mobile(), "unit");
  ad.LoadAd(adsdk::AdRequest::Builder().Build());
  EXPECT_TRUE(desktop::AdsNeedFrames(ads));  // a load in flight
  ads.Update(2.0);
  ASSERT_TRUE(ad.IsLoaded());
  EXPECT_FALSE(desktop::AdsNeedFrames(ads));
  ad.Show();
  ads.Update(2.01);
  ASSERT_TRUE(ads.Screen().fullscreen);
  EXPECT_TRUE(desktop::AdsNeedFrames(ads));  // counting down on screen
  ads.Update(6.0);
  EXPECT_FALSE(ads.Screen().fullscreen);
  EXPECT_FALSE(desktop::AdsNeedFrames(ads));
}

TEST(FramePacing, TheAdScreenKeyChangesWithWholeSecondsOfTheCountdown) {
  adsdk::ScreenState screen;
  screen.fullscreen = adsdk::FullscreenScreenState{};
  screen.fullscreen->remainingSeconds = 4.9;
  const auto a = desktop::KeyOf(screen);
  screen.fullscreen->remainingSeconds = 4.1;
  EXPECT_EQ(desktop::KeyOf(screen), a);
  screen.fullscreen->remainingSeconds = 3.9;
  EXPECT_NE(desktop::KeyOf(screen), a);
  adsdk::ScreenState banner;
  banner.banner = adsdk::BannerScreenState{};
  banner.banner->visible = true;
  EXPECT_FALSE(desktop::KeyOf(banner).bannerDrawn);  // shown but nothing loaded yet
  banner.banner->loaded = true;
  EXPECT_TRUE(desktop::KeyOf(banner).bannerDrawn);
}

}  // namespace
