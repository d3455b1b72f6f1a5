// Banner geometry that a frontend uses to draw the banner and to leave room for it.
#include <gtest/gtest.h>

#include "adsdk/screen.h"

namespace {

using adsdk::AdPosition;
using adsdk::AdSize;
using adsdk::ScreenRect;

TEST(AdsdkScreenTest, SmartBannerHeightFollowsTheScreenHeightInDp) {
  struct Case {
    int width, height;
    float dpi;
    int expected;
  };
  for (const Case& c : {
           Case{750, 1334, 320, 100},   // 667 dp tall: 50 dp
           Case{1080, 1920, 480, 150},  // 640 dp: 50 dp
           Case{480, 800, 240, 75},     // 533 dp: 50 dp
           Case{240, 320, 160, 32},     // 320 dp: a short screen gets 32 dp
           Case{1536, 2048, 320, 180},  // 1024 dp: a tablet gets 90 dp
           Case{750, 1334, 0, 90},      // unknown density counts as 160 dpi: 1334 dp
       }) {
    EXPECT_EQ(adsdk::BannerHeightPixels(AdSize::SmartBanner, c.height, c.dpi), c.expected)
        << c.width << "x" << c.height << " at " << c.dpi;
    EXPECT_EQ(adsdk::BannerRect(AdSize::SmartBanner, AdPosition::Bottom, c.width, c.height, c.dpi),
              (ScreenRect{0, 0, c.width, c.expected}));
  }
}

TEST(AdsdkScreenTest, StandardBannerIsCentredAndTopBannerTouchesTheTop) {
  EXPECT_EQ(adsdk::BannerRect(AdSize::Banner, AdPosition::Bottom, 750, 1334, 320),
            (ScreenRect{55, 0, 640, 100}));
  EXPECT_EQ(adsdk::BannerRect(AdSize::Banner, AdPosition::Top, 300, 600, 160),
            (ScreenRect{0, 550, 300, 50}));
}

}  // namespace
