// At the smallest window the game allows, no text of any screen is cut: every text fits its
// box at some size the window draws (the real font, measured as the window measures it).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/geometry.h"
#include "frontends/desktop/text_fit.h"
#include "frontends/desktop/window_limits.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "support/game_harness.h"

namespace {

using testing_support::GameHarness;
using testing_support::HarnessOptions;

class TextFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }

  // The texts of the frame that do not fit their boxes even at the smallest size.
  std::vector<std::string> Cut(engine::Engine& engine, const adsdk::ScreenState& ads) {
    const frontend::Frame frame =
        frontend::BuildFrame(engine, ads, [](const std::string&) { return 0.0f; });
    std::vector<std::string> cut;
    for (const frontend::DrawCommand& c : frame.commands) {
      if (c.kind != frontend::DrawKind::Text) continue;
      desktop::FittedText fitted =
          desktop::FitText(fonts, c.name, c.fontPx, c.rect.w, c.rect.h, c.wrap, c.align);
      EXPECT_NE(fitted.surface, nullptr) << c.name;
      // The banner's label stays readable in any window shape.
      if (c.name.find("simulated mobile network") != std::string::npos) {
        EXPECT_GE(fitted.px, 11) << c.name;
      }
      if (!fitted.fits)
        cut.push_back("'" + c.name + "' in " + std::to_string(c.rect.w) + "x" +
                      std::to_string(c.rect.h) + " at " + std::to_string(fitted.px) + " px");
      SDL_FreeSurface(fitted.surface);
    }
    return cut;
  }

  // Every screen and panel, with the longest texts each can show, checked at that screen size.
  void ExpectNothingCut(frontend::Size screen) {
    SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
    HarnessOptions options;
    options.width = screen.w;
    options.height = screen.h;
    options.dpi = 0;  // as on the desktop
    // The game's own lists: their last levels exist.
    options.wordsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/words";
    GameHarness h(options);
    auto check = [&](const std::string& what, const adsdk::ScreenState& ads = {}) {
      EXPECT_EQ(Cut(h.engine, ads), std::vector<std::string>{}) << what;
    };
    h.StartAtTitle();
    check("title");
    h.headless.Tap("btnPlay");
    check("home");
    // The homophones' last level: the longest caption and the longest level-complete text.
    for (int type : {0, 1, 2}) {
      h.prefs.SetInt("GAME_TYPE", type);
      h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type), 0);
      h.prefs.SetInt("TOTAL_COIN", 0);
      h.Load("GameScene");
      check("definition of type " + std::to_string(type));
      h.headless.Tap("canvasRequests/panel/btnOK");
      h.headless.Tap("btnHint");
      check("video offer");
      h.headless.Tap("canvasRequests/panel/btnClose");
      h.prefs.SetInt("TOTAL_COIN", 999999);
      h.headless.Tap("btnSettings");
      check("settings with a six-digit balance");
      h.headless.Tap("canvasSettings/panel/btnMoreCoin");
      check("more coins offer");
      h.headless.Tap("canvasRequests/panel/btnClose");
      h.headless.Tap("btnHint");
      check("hint offer");
      h.headless.Tap("canvasRequests/panel/btnClose");
      if (game::GameFace::Inst) game::GameFace::Inst->ShowNotice(game::Common::kNoBrowserNotice);
      check("notice");

      h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type),
                     game::Common::maxLevels[static_cast<size_t>(type)] - 1);
      h.Load("GameScene");
      check("caption of the last level");
      const std::vector<game::GridPos> path = game::GameScene::Inst->AnswerPath();
      ASSERT_FALSE(path.empty());
      h.DragAlong(path);
      h.headless.RunFor(2.55);
      ASSERT_TRUE(h.Shown("canvasSuccess"));
      check("level-complete panel after the last level");
    }

    // The sample ads, with the labels the networks give them.
    adsdk::ScreenState ads;
    ads.banner = adsdk::BannerScreenState{"unit",
                                          adsdk::AdSize::SmartBanner,
                                          adsdk::AdPosition::Bottom,
                                          true,
                                          true,
                                          "SAMPLE AD - banner (simulated mobile network)"};
    check("banner", ads);
    adsdk::FullscreenScreenState video;
    video.kind = adsdk::FullscreenKind::RewardedVideo;
    video.network = adsdk::Network::Placement;
    video.adId = "rewardedVideo";
    video.remainingSeconds = 5;
    video.label = "SAMPLE AD - rewarded video (simulated placement network)";
    ads.fullscreen = video;
    check("rewarded video", ads);
  }

  desktop::FontSet fonts{LEXITRAIL_FONT};
};

TEST_F(TextFit, NothingIsCutAtTheSmallestWindowNorInWideOrUsualOnes) {
  const frontend::Size min = desktop::kMinimumWindow;
  for (const frontend::Size window :
       {min, frontend::Size{3000, min.h}, frontend::Size{min.w, 3000}, frontend::Size{450, 800}}) {
    const frontend::PixelRect game = frontend::GameViewport(window);
    ExpectNothingCut({game.w, game.h});
  }
}

}  // namespace
