/*
 * Extends the game's state JSON with a "window" member that says where things can be clicked.
 * Positions from the game are passed through the mapping's GameToWindow(), while the viewport is
 * written as the mapping holds it. Everything is read afresh on each call and nothing is kept
 * between calls.
 */
#include "frontends/desktop/state_file.h"

#include "game/puzzle/game_scene.h"
#include "game/state/state_json.h"

namespace desktop {

namespace {

nlohmann::json RectJson(const frontend::PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

nlohmann::json DesktopState(engine::Engine& engine, adsdk::Simulation& ads,
                            game::AdInputGuard& guard, int clicks, const WindowInfo& info,
                            uint64_t frames) {
  nlohmann::json state = game::StateJson(engine, ads, guard, clicks);
  nlohmann::json window;
  window["position"] = {info.x, info.y};
  const frontend::ScreenMapping& m = info.mapping;
  window["size"] = {m.window.w, m.window.h};
  window["drawable"] = {m.drawable.w, m.drawable.h};
  window["viewport"] = RectJson(m.viewport);
  // Made an object at once, so that with no buttons it is written as {} and not null; the same
  // goes for the cells.
  nlohmann::json buttons = nlohmann::json::object();
  for (const std::string& path : game::TappableButtons(engine, guard)) {
    auto found = engine.Find(path, true);
    // A path that finds no object, or several, is left out, as it gives no single rectangle.
    if (found.size() == 1) buttons[path] = RectJson(m.GameToWindow(found.front()->ScreenRect()));
  }
  window["buttons"] = buttons;
  nlohmann::json cells = nlohmann::json::object();
  // Without a game scene "cells" stays an empty object.
  if (const game::GameScene* puzzle = game::GameScene::Inst.get()) {
    for (const auto& row : puzzle->GetBoard())
      for (const auto& cell : row)
        if (const engine::Object* button = cell.button.get()) {
          const engine::Vec2 c = m.GameToWindow(button->ScreenPosition());
          cells[button->name()] = {c.x, c.y};
        }
  }
  window["cells"] = cells;
  const adsdk::ScreenState screen = ads.Screen();
  if (screen.fullscreen) {
    const frontend::FullscreenAdLayout layout =
        frontend::LayoutFullscreenAd(m.game(), engine.screen().scale());
    window["adClose"] = RectJson(m.GameToWindow(layout.close));
  } else {
    // Written as null so that the key is present with or without an ad.
    window["adClose"] = nullptr;
  }
  window["frames"] = frames;
  state["window"] = window;
  return state;
}

}  // namespace desktop
