// Playing without a pointer: the keyboard focus that the home screen and the settings panel
// move over their buttons, and the marker that shows where a key will act. The key handlers of
// the screens and the puzzle live in keyboard.cpp.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace game {

// Puts the marker on the target object, as its last child (so it draws over it), and shows it.
void PlaceKeyMarker(engine::Engine& engine, engine::Object& marker, engine::Object& target);
// Hides the marker, wherever it is.
void HideKeyMarker(engine::Engine& engine, engine::Object* marker);

// A focus over a row of buttons. Up and Left move it to the previous button, Down and Right to
// the next, without wrapping; the first arrow only shows it on the first button. Enter presses
// the focused button, and nothing while none is.
class ButtonFocus {
 public:
  // Back to no focus, the marker hidden.
  void Reset(engine::Engine& engine, engine::Object* marker);
  // True when the key was an arrow or Enter.
  bool OnKey(engine::Engine& engine, engine::Key key, const std::vector<engine::Button*>& buttons,
             engine::Object* marker);
  // The index of the focused button, or -1.
  int focused() const { return focused_; }

 private:
  int focused_ = -1;
};

// Presses a button as a click would, when it is shown and takes clicks.
void PressButton(engine::Button* button);

}  // namespace game
