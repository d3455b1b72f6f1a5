// The simulated ad networks the controllers talk to, set by the game at start-up.
#pragma once

#include "adsdk/simulation.h"

namespace game {

// The networks in use, or nullptr when the run has none (then every ad call does nothing).
adsdk::Simulation* AdNetworks();
void SetAdNetworks(adsdk::Simulation* simulation);

}  // namespace game
