// Every screen and panel of the game with the longest texts each can show, at one screen size:
// the title, home, each type's first level with its offers, settings with a six-digit balance
// and the notice, its last level (the longest caption) and the level-complete panel after it
// (the longest meanings), and the sample banner and rewarded video with the networks' labels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "adsdk/screen.h"
#include "engine/engine.h"
#include "frontends/common/geometry.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "support/game_harness.h"

namespace testing_support {

// Calls `visit` with the engine, the ads on screen and what is shown, on each screen in turn.
using ScreenVisit =
    std::function<void(engine::Engine&, const adsdk::ScreenState&, const std::string& what)>;

inline void WalkScreens(frontend::Size screen, const ScreenVisit& visit) {
  const std::string at = std::to_string(screen.w) + "x" + std::to_string(screen.h) + ": ";
  HarnessOptions options;
  options.width = screen.w;
  options.height = screen.h;
  options.dpi = 0;  // as on the desktop
  // The game's own lists: their last levels exist.
  options.wordsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/words";
  GameHarness h(options);
  auto shown = [&](const std::string& what, const adsdk::ScreenState& ads = {}) {
    visit(h.engine, ads, at + what);
  };
  h.StartAtTitle();
  shown("title");
  h.headless.Tap("btnPlay");
  shown("home");
  for (int type : {0, 1, 2}) {
    h.prefs.SetInt("GAME_TYPE", type);
    h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type), 0);
    h.prefs.SetInt("TOTAL_COIN", 0);
    h.Load("GameScene");
    shown("definition of type " + std::to_string(type));
    h.headless.Tap("canvasRequests/panel/btnOK");
    h.headless.Tap("btnHint");
    shown("video offer");
    h.headless.Tap("canvasRequests/panel/btnClose");
    h.prefs.SetInt("TOTAL_COIN", 999999);
    h.headless.Tap("btnSettings");
    shown("settings with a six-digit balance");
    h.headless.Tap("canvasSettings/panel/btnMoreCoin");
    shown("more coins offer");
    h.headless.Tap("canvasRequests/panel/btnClose");
    h.headless.Tap("btnHint");
    shown("hint offer");
    h.headless.Tap("canvasRequests/panel/btnClose");
    h.headless.Tap("btnSettings");
    h.headless.Tap("canvasSettings/panel/btnHowToPlay");
    shown("how to play");
    h.headless.Tap("canvasRequests/panel/btnOK");
    if (game::GameFace::Inst) game::GameFace::Inst->ShowNotice(game::Common::kNoBrowserNotice);
    shown("notice");

    h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type),
                   game::Common::maxLevels[static_cast<size_t>(type)] - 1);
    h.Load("GameScene");
    shown("caption of the last level");
    const std::vector<game::GridPos> path = game::GameScene::Inst->AnswerPath();
    if (path.empty()) {
      ADD_FAILURE() << at << "no answer path on the last level of type " << type;
      return;
    }
    h.DragAlong(path);
    h.headless.RunFor(2.55);
    if (!h.Shown("canvasSuccess")) ADD_FAILURE() << at << "no level-complete panel";
    shown("level-complete panel after the last level");
  }

  adsdk::ScreenState ads;
  ads.banner = adsdk::BannerScreenState{"unit",
                                        adsdk::AdSize::SmartBanner,
                                        adsdk::AdPosition::Bottom,
                                        true,
                                        true,
                                        "SAMPLE AD - banner (simulated mobile network)"};
  shown("banner", ads);
  adsdk::FullscreenScreenState video;
  video.kind = adsdk::FullscreenKind::RewardedVideo;
  video.network = adsdk::Network::Placement;
  video.adId = "rewardedVideo";
  video.remainingSeconds = 5;
  video.label = "SAMPLE AD - rewarded video (simulated placement network)";
  ads.fullscreen = video;
  shown("rewarded video", ads);
}

}  // namespace testing_support
