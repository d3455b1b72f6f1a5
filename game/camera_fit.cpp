/*
 * Sizes the current or a given engine's camera from its screen height: 1920 pixels give 9.6.
 */
#include "game/camera_fit.h"

#include "engine/engine.h"

namespace game {

void FitCameraToScreen() {
  FitCameraToScreen(engine::Engine::Current());
}

void FitCameraToScreen(engine::Engine& engine) {
  engine.camera().orthographicSize = static_cast<float>(engine.screen().height) / 100.0f * 0.5f;
}

}  // namespace game
