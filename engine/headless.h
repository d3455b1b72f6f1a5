// The headless frontend: runs frames on the virtual clock and drives the pointer by object
// path, for tests and the command-line driver.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace engine {

// A name that matches no object, or more than one.
class LookupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Headless {
 public:
  explicit Headless(Engine& engine) : engine_(engine) {}

  // Runs frames at the target frame rate (60 when none is set) until `seconds` have passed;
  // the last frame is shortened so that the clock lands exactly on the target.
  void RunFor(double seconds);
  // One frame of the target frame rate.
  void RunFrame();

  // The one active object that the name or path ("a/b") matches; throws LookupError.
  Object& Find(std::string_view path) const;
  // A press and release at the centre of the named object.
  void Tap(std::string_view path);
  void Press(std::string_view path);
  void Enter(std::string_view path);
  // Releases at the pointer's last position.
  void Release();

 private:
  int64_t FrameMicros() const;
  Engine& engine_;
  Vec2 pointer_{-1, -1};
};

}  // namespace engine
