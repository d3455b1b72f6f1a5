// What the game gives its components through the engine: its configuration and the ad networks.
// The game provides them while it runs; a component reaches them through the engine it woke in.
#pragma once

#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "game/config.h"

namespace game {

struct GameServices {
  GameConfig config;
  adsdk::Simulation* ads = nullptr;  // nullptr when the run has none: every ad call does nothing
  bool keyboard = false;             // HOW TO PLAY lists the keys
};

// The services the game provided to the engine; without a game (an engine on its own, in a
// test), an empty configuration and no ad networks.
const GameServices& ServicesOf(const engine::Engine& engine);

}  // namespace game
