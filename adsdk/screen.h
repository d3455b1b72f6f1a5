// What the simulated networks put on screen, for a frontend to draw, and banner geometry.
#pragma once

#include <optional>
#include <string>

#include "adsdk/config.h"
#include "adsdk/mobile_ads.h"

namespace adsdk {

// The banner a frontend draws, when one exists.
struct BannerScreenState {
  std::string adUnitId;
  AdSize size = AdSize::SmartBanner;
  AdPosition position = AdPosition::Bottom;
  bool visible = false;  // shown by the game, not hidden
  bool loaded = false;   // has an ad to draw
  std::string label;     // marks it as a sample ad
  // True when the banner should be drawn now.
  bool Drawn() const { return visible && loaded; }
};

enum class FullscreenKind { Interstitial, RewardedVideo };

// The full-screen ad on screen, covering the game.
struct FullscreenScreenState {
  FullscreenKind kind = FullscreenKind::Interstitial;
  Network network = Network::Mobile;
  std::string adId;  // the ad unit, or the placement id on the placement network
  // Seconds until it ends by itself; empty when it stays until the player closes it.
  // The player may close it at any time (CloseFullscreen).
  std::optional<double> remainingSeconds;
  std::string label;  // marks it as a sample ad
};

struct ScreenState {
  std::optional<BannerScreenState> banner;  // the newest banner that is not destroyed
  std::optional<FullscreenScreenState> fullscreen;
};

// A rectangle in pixels from the bottom-left corner of the screen.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Banner height in pixels on a screen this tall, at this many dots per inch (0: unknown).
int BannerHeightPixels(AdSize size, int screenHeight, float dpi);
// Where the banner sits on such a screen.
ScreenRect BannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight,
                      float dpi);

}  // namespace adsdk
