// Links the core library alone, so a test can check what it pulls in.
#include "engine/engine.h"
#include "engine/headless.h"

int main() {
  engine::Engine engine;
  engine::Headless headless(engine);
  headless.RunFor(0.1);
  return 0;
}
