// Fitting the main camera to the screen: one world unit spans 100 screen pixels vertically.
#pragma once

namespace game {

// Sets the orthographic size (half the visible height in world units) to height / 100 * 0.5.
void FitCameraToScreen();

}  // namespace game
