#include "engine/event.h"

namespace engine {

void Event::Invoke() const {
  // Copy first: an action may add listeners or destroy the scene this event lives in.
  auto calls_now = calls;
  for (const auto& call : calls_now) {
    Object* target = call.target.get();
    if (target == nullptr) continue;
    for (const auto& c : target->components())
      if (c->type_name() == call.component)
        if (auto method = c->Method(call.method)) method();
  }
  auto listeners = listeners_;
  for (const auto& listener : listeners) listener();
}

}  // namespace engine
