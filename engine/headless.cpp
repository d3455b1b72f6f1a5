/*
 * Steps an Engine frame by frame and turns object paths into pointer events at the matching
 * object's centre. Tap, Press and Enter store that point in pointer_, and Release sends the stored
 * point again, even if the object has moved since.
 */
#include "engine/headless.h"

#include <algorithm>
#include <cmath>

namespace engine {

int64_t Headless::FrameMicros() const {
  const int fps = engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : 60;
  // At least one microsecond: a shorter frame would not move the clock at all.
  return std::max<int64_t>(1, std::llround(1e6 / fps));
}

void Headless::RunFor(double seconds) {
  // The target is fixed once, so rounded frames add no drift: at 60 frames a second, 0.05 s runs
  // as 16667, 16667 and 16666 microseconds. Zero or negative seconds run no frame.
  const int64_t target = engine_.nowMicros() + static_cast<int64_t>(std::llround(seconds * 1e6));
  while (engine_.nowMicros() < target)
    engine_.Frame(std::min(FrameMicros(), target - engine_.nowMicros()));
}

void Headless::RunFrame() {
  engine_.Frame(FrameMicros());
}

Object& Headless::Find(std::string_view path) const {
  auto found = engine_.Find(path, true);
  if (found.empty()) throw LookupError("no active object matches '" + std::string(path) + "'");
  if (found.size() > 1) {
    std::string list;
    for (Object* o : found) list += (list.empty() ? "" : ", ") + o->Path();
    throw LookupError("'" + std::string(path) + "' matches " + std::to_string(found.size()) +
                      " objects: " + list);
  }
  return *found.front();
}

void Headless::Tap(std::string_view path) {
  // Find throws before pointer_ changes, so a failed lookup sends no event and keeps the last
  // position.
  pointer_ = Find(path).ScreenPosition();
  engine_.PointerDown(pointer_);
  engine_.PointerUp(pointer_);
}

void Headless::Press(std::string_view path) {
  pointer_ = Find(path).ScreenPosition();
  engine_.PointerDown(pointer_);
}

void Headless::Enter(std::string_view path) {
  pointer_ = Find(path).ScreenPosition();
  engine_.PointerMove(pointer_);
}

void Headless::Release() {
  engine_.PointerUp(pointer_);
}

}  // namespace engine
