/*
 * Returns the services provided to the engine, or one shared default set, so callers need no null
 * check.
 */
#include "game/services.h"

namespace game {

const GameServices& ServicesOf(const engine::Engine& engine) {
  static const GameServices none;
  const GameServices* provided = engine.Provided<GameServices>();
  return provided != nullptr ? *provided : none;
}

}  // namespace game
