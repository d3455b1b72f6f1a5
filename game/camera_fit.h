// Fitting the main camera to the screen: one world unit spans 100 screen pixels vertically.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Sets the orthographic size (half the visible height in world units) to height / 100 * 0.5.
void FitCameraToScreen(engine::Engine& engine);
// The same on the one engine there is, for a caller that holds none.
void FitCameraToScreen();

}  // namespace game
