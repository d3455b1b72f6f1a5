// An event without arguments: actions bound in scene data, then listeners added by code.
#pragma once

#include <functional>
#include <vector>

#include "engine/binder.h"

namespace engine {

class Event {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  // Runs the scene-data actions, then the listeners, in the order they were added.
  void Invoke() const;
  // A copy for a cloned component: it keeps the scene-data actions only.
  Event CloneBindings() const {
    Event e;
    e.calls = calls;
    return e;
  }

  std::vector<PersistentCall> calls;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
