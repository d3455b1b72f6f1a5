// The one live instance of a controller: the first copy created takes the static handle and a
// later copy destroys its own object. A run-wide controller also survives scene changes.
#pragma once

#include "engine/engine.h"
#include "engine/handle.h"

namespace game {

enum class Lifetime { Scene, Run };

template <class T>
void ClaimInstance(engine::Handle<T>& inst, T& self, Lifetime lifetime) {
  engine::Engine& engine = self.engine();
  if (!inst) {
    inst = self.template Self<T>();
    if (lifetime == Lifetime::Run) engine.DontDestroyOnLoad(self.object());
  } else if (inst.get() != &self) {
    engine.Destroy(self.object());
  }
}

}  // namespace game
