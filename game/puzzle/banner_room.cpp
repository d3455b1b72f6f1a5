// Four seconds after the start, show the banner when the board leaves room for it below.
#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"

namespace game {

engine::Routine GameScene::CheckBannerRoomAfter(float seconds) {
  return {seconds, [this] {
            if (!OnBoard(4, 4)) return;
            engine::Engine& engine = this->engine();
            const float y = CellObject({4, 4})->ScreenPosition().y;
            const float w = static_cast<float>(engine.screen().width);
            const float h = static_cast<float>(engine.screen().height);
            const float margin = y + (h / 1334.0f + w / 750.0f) * (-0.5f) * 45.0f;
            // An unknown density (0) makes any positive margin enough and none otherwise.
            const float room = (160.0f / engine.screen().dpi) * margin;
            if (room >= 100.0f) {
              bannerFits = true;
              engine.log().Info("Banner ok.");
              ShowBannerIfFits();
            }
          }};
}

void GameScene::ShowBannerIfFits() {
  if (bannerFits) Common::ShowBanner();
}

}  // namespace game
