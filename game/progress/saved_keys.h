// The keys the game saves and the values each may hold: one table for the whole game. Reading a
// value outside its range (an edited or damaged store) and bringing in a save code both check
// against it, so a key added to the save is added here and then travels in a save code as well.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ValueRange {
  int32_t low, high;
  bool Holds(int32_t value) const { return value >= low && value <= high; }
};

// The range of a key the game saves, or nothing for a key it does not know.
std::optional<ValueRange> SavedKeyRange(std::string_view key);

// The range a stored value is read within (one outside reads as the nearest inside), or nothing
// for a key whose value is read as it is stored.
std::optional<ValueRange> ReadRange(std::string_view key);

// Where a key stands in the game's table of saved keys: the place of its kind, and the number
// in it for a numbered kind ("DAILY_12_STATE": 12; 0 for an exact name). A save code names keys
// this way, so the table only ever grows at its end.
struct SavedKeyPlace {
  uint32_t form = 0;
  uint32_t number = 0;
  auto operator<=>(const SavedKeyPlace&) const = default;
};
std::optional<SavedKeyPlace> PlaceOfSavedKey(std::string_view key);
// The key at that place, or nothing when there is none.
std::optional<std::string> SavedKeyAt(SavedKeyPlace place);
// True when keys of that kind carry a number.
bool IsNumberedForm(uint32_t form);

// True for a key the game saves (SavedKeyRange has one).
inline bool IsSavedKey(std::string_view key) {
  return SavedKeyRange(key).has_value();
}

}  // namespace game
