#include "adsdk/screen.h"

#include <algorithm>
#include <cmath>

namespace adsdk {
namespace {

// Density-independent pixels are 1/160 inch; an unknown density counts as 160 dpi.
float PixelsPerDp(float dpi) {
  return dpi > 0 ? dpi / 160.0f : 1.0f;
}

}  // namespace

int BannerHeightPixels(AdSize size, int screenHeight, float dpi) {
  float perDp = PixelsPerDp(dpi);
  int heightDp = 50;
  if (size == AdSize::SmartBanner) {
    // The smart banner grows with the device: 32 dp on short screens, 90 dp on tablets.
    float screenDp = static_cast<float>(screenHeight) / perDp;
    heightDp = screenDp <= 400 ? 32 : screenDp <= 720 ? 50 : 90;
  }
  return static_cast<int>(std::lround(static_cast<float>(heightDp) * perDp));
}

ScreenRect BannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight,
                      float dpi) {
  ScreenRect rect;
  rect.height = BannerHeightPixels(size, screenHeight, dpi);
  rect.width = size == AdSize::SmartBanner
                   ? screenWidth
                   : std::min(screenWidth, static_cast<int>(std::lround(320 * PixelsPerDp(dpi))));
  rect.x = (screenWidth - rect.width) / 2;
  rect.y = position == AdPosition::Bottom ? 0 : screenHeight - rect.height;
  return rect;
}

}  // namespace adsdk
