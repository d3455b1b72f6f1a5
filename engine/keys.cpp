/*
 * Translates keys to names and back by searching one table, so both directions and the printed
 * list agree.
 */
#include "engine/keys.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// The count must equal the number of rows: a larger one would leave entries whose name is null.
constexpr std::array<std::pair<Key, const char*>, 8> kNames{{
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Space, "space"},
    {Key::Enter, "enter"},
    {Key::Escape, "escape"},
    {Key::Backspace, "backspace"},
}};

}  // namespace

const char* KeyName(Key key) {
  for (const auto& [k, name] : kNames)
    if (k == key) return name;
  return "?";
}

// The match is exact, so "Up" finds nothing.
std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& [k, n] : kNames)
    if (name == n) return k;
  return std::nullopt;
}

std::string KeyNames() {
  std::string text;
  for (const auto& [k, name] : kNames) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

}  // namespace engine
