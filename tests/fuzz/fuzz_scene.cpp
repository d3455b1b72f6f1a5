// Scene files, read with every component the game registers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "fuzz_support.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the later ones, so the components are registered once
  // per process.
  static engine::Engine* engine = [] {
    auto* e = new engine::Engine();
    game::RegisterComponents(e->registry());
    e->SetSceneDir(fuzz::Scratch().string());
    return e;
  }();
  // Every input overwrites the same file, which must be complete before ReadScene looks for it.
  fuzz::WriteFile(fuzz::Scratch() / "Fuzz.json",
                  std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    engine->ReadScene("Fuzz");
  } catch (const engine::SceneError&) {
  }
  return 0;
}
