// The state file: the game's state JSON plus where things are in the window, rewritten after
// every change (through frontend::WriteFileSafely) so tools and tests can read it at any moment.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "frontends/common/geometry.h"
#include "game/ads/ad_input_guard.h"

namespace desktop {

struct WindowInfo {
  int x = 0, y = 0;                 // the window's top-left corner on the desktop
  frontend::ScreenMapping mapping;  // the window, its pixels and the game's screen inside them
};

// game::StateJson plus a "window" member: position, size, drawable, viewport (the game's screen
// in pixels, [x, y, w, h] from the top-left), the rectangle of every
// tappable button and the centre of every board cell in window coordinates, the full-screen
// ad's close button (or null), and how many frames have been drawn.
nlohmann::json DesktopState(engine::Engine& engine, adsdk::Simulation& ads,
                            game::AdInputGuard& guard, int clicks, const WindowInfo& window,
                            uint64_t frames);

}  // namespace desktop
