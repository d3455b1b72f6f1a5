// Keyboard input: the few keys the game reacts to, their script names, and the interface of a
// component that takes them. A frontend maps its platform's keys to these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key { Up, Down, Left, Right, Space, Enter, Escape, Backspace };

// The key's name in scripts and logs: "up", "down", "left", "right", "space", "enter",
// "escape", "backspace".
const char* KeyName(Key key);
// The key with that name, or nothing.
std::optional<Key> KeyFromName(std::string_view name);
// Every name, for messages: "up, down, ...".
std::string KeyNames();
// Whether a held key repeats: the arrows and Backspace do; Space, Enter and Escape act once.
constexpr bool KeyRepeats(Key key) {
  return key != Key::Space && key != Key::Enter && key != Key::Escape;
}

// Receives key presses. The engine offers a key to the active handlers from the topmost
// object down; the first one that returns true has taken it.
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual bool OnKeyDown(Key key) = 0;
};

}  // namespace engine
