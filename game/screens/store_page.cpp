/*
 * Sends the player to the store address from the game's configuration; if that fails, it logs the
 * reason and shows a notice when a GameFace exists.
 */
#include "game/screens/store_page.h"

#include "engine/engine.h"
#include "game/screens/game_face.h"
#include "game/services.h"

namespace game {

void StorePage::Rate() {
  engine::Engine& engine = engine::Engine::Current();
  const std::string url = ServicesOf(engine).config.storeUrl;
  engine.urls().Open(url, [&engine, url](const std::string& why) {
    engine.log().Warning("Rate: cannot open the store page " + url + ": " + why);
    if (GameFace::Inst) GameFace::Inst->ShowNotice(kNoBrowserNotice);
  });
}

}  // namespace game
