// Everything a finger can press is at least 24 x 24 CSS pixels on the smallest page the game is
// made for (320 x 480 CSS pixels, one pixel each), and the board's cells are well above that:
// every button of every screen and panel, the try control of picking by taps, and a full-screen
// ad's close button. A round button counts by the circle that takes its presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/widgets.h"
#include "frontends/common/geometry.h"
#include "support/game_harness.h"
#include "support/screen_walk.h"

namespace {

constexpr frontend::Size kSmallestPage{320, 480};
constexpr float kLeast = 24.0f;  // CSS pixels
// A cell takes a long, shaky drag through it: half again the least size at the very least.
constexpr float kLeastCell = 1.5f * kLeast;

// The side of the square a press can land anywhere in: the rectangle's shorter side, which is
// also the diameter of a round button's circle.
float PressableSide(const engine::Object& o) {
  const engine::Rect r = o.ScreenRect();
  return std::min(r.w, r.h);
}

bool IsCell(const engine::Object& o) {
  return o.name().rfind("btn_", 0) == 0 && o.name().find('_', 4) != std::string::npos;
}

// The least sides seen, for the developer notes' figures.
float leastButton = 1e9f, leastCell = 1e9f;
std::string leastButtonName;

// Checks every shown button; returns how many it checked.
int CheckButtons(engine::Engine& engine, const std::string& what) {
  int checked = 0;
  engine.ForEachObject([&](engine::Object& o) {
    const auto* button = o.GetComponent<engine::Button>();
    if (button == nullptr || !o.activeInHierarchy()) return;
    ++checked;
    const float side = PressableSide(o);
    if (IsCell(o)) {
      leastCell = std::min(leastCell, side);
    } else if (side < leastButton) {
      leastButton = side;
      leastButtonName = o.name();
    }
    EXPECT_GE(side, IsCell(o) ? kLeastCell : kLeast) << what << ": " << o.name();
  });
  return checked;
}

TEST(TargetSize, EveryButtonOfEveryScreenOnTheSmallestPage) {
  const frontend::PixelRect game = frontend::GameViewport(kSmallestPage);
  // Bars beside the game: it keeps its portrait shape in 270 x 480.
  ASSERT_EQ(game.h, 480);
  ASSERT_LT(game.w, 320);
  int screens = 0;
  testing_support::WalkScreens(
      {game.w, game.h},
      [&](engine::Engine& engine, const adsdk::ScreenState& ads, const std::string& what) {
        ++screens;
        if (ads.fullscreen) {
          const frontend::FullscreenAdLayout ad =
              frontend::LayoutFullscreenAd({game.w, game.h}, engine.screen().scale());
          EXPECT_GE(std::min(ad.close.w, ad.close.h), kLeast) << what << ": the ad's close button";
          return;
        }
        EXPECT_GT(CheckButtons(engine, what), 0) << what;
      });
  EXPECT_GT(screens, 10);
  std::printf("target size at 320 x 480 CSS px: least button %.1f px (%s), cells %.1f px\n",
              leastButton, leastButtonName.c_str(), leastCell);
}

TEST(TargetSize, TheCellsAndTheTryControlWhilePickingByTaps) {
  const frontend::PixelRect game = frontend::GameViewport(kSmallestPage);
  testing_support::HarnessOptions options;
  options.width = game.w;
  options.height = game.h;
  options.dpi = 0;
  testing_support::GameHarness h(options);
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.prefs.SetInt("TAP_TO_PICK", 1);
  h.Load("GameScene");
  h.headless.Tap("btn_2_2");
  ASSERT_TRUE(h.Shown("btnTry"));
  int cells = 0;
  h.engine.ForEachObject([&](engine::Object& o) { cells += IsCell(o) ? 1 : 0; });
  EXPECT_EQ(cells, 25);
  CheckButtons(h.engine, "picking by taps");
  EXPECT_GE(PressableSide(h.headless.Find("btn_0_0")), kLeastCell);
  EXPECT_GE(PressableSide(h.headless.Find("btnTry")), kLeast);
}

}  // namespace
