#include "game/progress/saved_keys.h"

#include <array>
#include <cstddef>

#include "game/progress/progress.h"

namespace game {

namespace {

// One kind of saved key: the exact name, or (with `digits` > 0) the stem followed by exactly
// that many decimal digits, such as a date. `clamped`: a stored value outside the range is read
// as the nearest one inside it (a table is indexed with it, a counter shows it); the others are
// read as stored, and only a save code is held to their range.
struct SavedKeyForm {
  std::string_view stem;
  size_t digits;
  ValueRange range;
  bool clamped;
};

// Every key the game saves. Add a new one at the end (an exact name, or a stem with a digit
// suffix of at most 9 digits, such as a date's 8): save codes name a key by its place here, so
// a place once given never changes.
constexpr std::array kSavedKeys = {
    SavedKeyForm{"GAME_TYPE", 0, {0, 2}, true},
    SavedKeyForm{"TOTAL_COIN", 0, {0, INT32_MAX}, true},
    SavedKeyForm{"REQUESTS", 0, {0, 2}, false},
    SavedKeyForm{"SOUND_OFF", 0, {0, 1}, false},
    SavedKeyForm{"CURRENT_LEVEL_0", 0, {0, Progress::maxLevels[0] - 1}, true},
    SavedKeyForm{"CURRENT_LEVEL_1", 0, {0, Progress::maxLevels[1] - 1}, true},
    SavedKeyForm{"CURRENT_LEVEL_2", 0, {0, Progress::maxLevels[2] - 1}, true},
    SavedKeyForm{"DONE_ALL_0", 0, {0, 1}, true},
    SavedKeyForm{"DONE_ALL_1", 0, {0, 1}, true},
    SavedKeyForm{"DONE_ALL_2", 0, {0, 1}, true},
    SavedKeyForm{"HINTS_BOUGHT_0", 0, {0, Progress::MAX_HINTS}, true},
    SavedKeyForm{"HINTS_BOUGHT_1", 0, {0, Progress::MAX_HINTS}, true},
    SavedKeyForm{"HINTS_BOUGHT_2", 0, {0, Progress::MAX_HINTS}, true},
};

bool Matches(const SavedKeyForm& form, std::string_view key) {
  if (form.digits == 0) return key == form.stem;
  if (key.size() != form.stem.size() + form.digits || key.substr(0, form.stem.size()) != form.stem)
    return false;
  for (char c : key.substr(form.stem.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<ValueRange> SavedKeyRange(std::string_view key) {
  for (const SavedKeyForm& form : kSavedKeys)
    if (Matches(form, key)) return form.range;
  return std::nullopt;
}

std::optional<SavedKeyPlace> PlaceOfSavedKey(std::string_view key) {
  for (size_t i = 0; i < kSavedKeys.size(); ++i) {
    const SavedKeyForm& form = kSavedKeys[i];
    if (!Matches(form, key)) continue;
    uint32_t number = 0;
    for (char c : key.substr(form.stem.size()))
      number = number * 10 + static_cast<uint32_t>(c - '0');
    return SavedKeyPlace{static_cast<uint32_t>(i), number};
  }
  return std::nullopt;
}

std::optional<std::string> SavedKeyAt(SavedKeyPlace place) {
  if (place.form >= kSavedKeys.size()) return std::nullopt;
  const SavedKeyForm& form = kSavedKeys[place.form];
  if (form.digits == 0) {
    if (place.number != 0) return std::nullopt;
    return std::string(form.stem);
  }
  std::string digits = std::to_string(place.number);
  if (digits.size() > form.digits) return std::nullopt;
  return std::string(form.stem) + std::string(form.digits - digits.size(), '0') + digits;
}

std::optional<ValueRange> ReadRange(std::string_view key) {
  for (const SavedKeyForm& form : kSavedKeys)
    if (Matches(form, key)) return form.clamped ? std::optional(form.range) : std::nullopt;
  return std::nullopt;
}

}  // namespace game
