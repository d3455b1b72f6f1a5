// When the desktop frame loop wakes: input only when idle, timers and ad events otherwise.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "adsdk/simulation.h"
#include "frontends/common/frame_pacing.h"

namespace {

using frontend::NextFrameDue;
using frontend::PacingInput;

TEST(FramePacing, IdleWaitsForInputAloneAndTimersWakeOnTime) {
  struct Case {
    PacingInput in;
    int64_t due;
  };
  const Case cases[] = {
      {{-1, -1}, -1},                       // nothing pending: sleep until input
      {{7'500'000, -1}, 7'500'000},         // the next timed routine
      {{-1, 5'500'000}, 5'500'000},         // the ads' next event
      {{7'500'000, 5'500'000}, 5'500'000},  // whichever comes first
      {{5'010'000, 5'500'000}, 5'010'000},
  };
  for (const Case& c : cases) EXPECT_EQ(NextFrameDue(c.in), c.due);
}

TEST(FramePacing, WaitsRoundUpSoTimersNeverFireEarly) {
  EXPECT_EQ(frontend::WaitMillis(-1, 100), -1);
  EXPECT_EQ(frontend::WaitMillis(100, 100), 0);
  EXPECT_EQ(frontend::WaitMillis(50, 100), 0);
  EXPECT_EQ(frontend::WaitMillis(1101, 100), 2);
  EXPECT_EQ(frontend::WaitMillis(1100, 100), 1);
  EXPECT_EQ(frontend::WaitMillis(int64_t{1} << 50, 0), 24 * 3600 * 1000);
}

TEST(FramePacing, AdTimesBecomeTheFirstEngineMicrosecondThatReachesThem) {
  for (int64_t us :
       {int64_t{0}, int64_t{1}, int64_t{16'667}, int64_t{1'234'567}, int64_t{987'654'321}}) {
    // The time the game hands the ads, plus a latency: the frame must not come a tick early.
    const double at = static_cast<double>(us) / 1e6 + 0.1;
    const int64_t t = frontend::AdTimeToMicros(at);
    EXPECT_GE(static_cast<double>(t) / 1e6, at) << us;
    EXPECT_LT(static_cast<double>(t - 1) / 1e6, at) << us;
  }
  EXPECT_EQ(frontend::AdTimeToMicros(-1), 0);
}

// A time too far off for the engine clock is as good as never: it saturates instead of
// overflowing (1e18 s once became a loop counting up from INT64_MIN at full CPU).
TEST(FramePacing, AdTimesTooFarOffSaturate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double seconds;
    int64_t micros;
  };
  const Case cases[] = {
      {nan, 0},
      {-inf, 0},
      {9.3e12, frontend::kMaxAdMicros},
      {1e18, frontend::kMaxAdMicros},
      {std::numeric_limits<double>::max(), frontend::kMaxAdMicros},
      {inf, frontend::kMaxAdMicros},
      // The longest timing an ads file may set, on a clock that has run for years, stays exact.
      {86400.0 * 365 * 10 + 0.1, int64_t{315'360'000'100'000}},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::AdTimeToMicros(c.seconds), c.micros) << c.seconds;
}

TEST(FramePacing, AdsWakeTheLoopForTheirEventsAndEachSecondOfAVideo) {
  adsdk::BehaviourConfig config;
  config.loadLatencySeconds = 0.5;
  config.videoSeconds = 2.5;
  adsdk::Simulation ads(config);
  EXPECT_EQ(frontend::AdsDueMicros(ads), -1);  // idle: no frames at all
  ads.Update(1.0);
  adsdk::RewardedAd ad(ads.Mobile(), "unit");
  ad.LoadAd(adsdk::AdRequest::Builder().Build());
  EXPECT_EQ(frontend::AdsDueMicros(ads), 1'500'000);
  ads.Update(1.5);
  ASSERT_TRUE(ad.IsLoaded());
  EXPECT_EQ(frontend::AdsDueMicros(ads), -1);
  ad.Show();
  EXPECT_EQ(frontend::AdsDueMicros(ads), 1'500'000);  // the opening, at once
  ads.Update(1.5);
  // 2.5 s left shows "3": the countdown drops to "2" at 2.0, "1" at 3.0; the end is at 4.0.
  std::vector<int64_t> wakes;
  for (int64_t due; (due = frontend::AdsDueMicros(ads)) >= 0 && wakes.size() < 10;) {
    wakes.push_back(due);
    ads.Update(static_cast<double>(due) / 1e6);
  }
  EXPECT_EQ(wakes, (std::vector<int64_t>{2'000'000, 3'000'000, 4'000'000}));
  EXPECT_FALSE(ads.Screen().fullscreen);
}

TEST(FramePacing, TheAdScreenKeyChangesWithWholeSecondsOfTheCountdown) {
  adsdk::ScreenState screen;
  screen.fullscreen = adsdk::FullscreenScreenState{};
  screen.fullscreen->remainingSeconds = 4.9;
  const auto a = frontend::KeyOf(screen);
  screen.fullscreen->remainingSeconds = 4.1;
  EXPECT_EQ(frontend::KeyOf(screen), a);
  screen.fullscreen->remainingSeconds = 3.9;
  EXPECT_NE(frontend::KeyOf(screen), a);
  adsdk::ScreenState banner;
  banner.banner = adsdk::BannerScreenState{};
  banner.banner->visible = true;
  EXPECT_FALSE(frontend::KeyOf(banner).bannerDrawn);  // shown but nothing loaded yet
  banner.banner->loaded = true;
  EXPECT_TRUE(frontend::KeyOf(banner).bannerDrawn);
}

}  // namespace
