#include "game/progress/saved_keys.h"

#include <array>
#include <cstddef>

#include "game/progress/progress.h"

namespace game {

namespace {

// One kind of saved key: the exact name `stem`, or (with `digits` > 0) `stem`, a number of 1 to
// `digits` decimal digits without a leading 0 (a day number), then `tail`. `clamped`: a stored
// value outside the range is read as the nearest one inside it (a table is indexed with it, a
// counter shows it); the others are read as stored (or by a reader of their own), and only a
// save code is held to their range.
struct SavedKeyForm {
  std::string_view stem;
  size_t digits;
  std::string_view tail;
  ValueRange range;
  bool clamped;
};

// Every key the game saves. Add a new one at the end: save codes name a key by its place here,
// so a place once given never changes.
constexpr std::array kSavedKeys = {
    SavedKeyForm{"GAME_TYPE", 0, "", {0, 2}, true},
    SavedKeyForm{"TOTAL_COIN", 0, "", {0, INT32_MAX}, true},
    SavedKeyForm{"REQUESTS", 0, "", {0, 2}, false},
    SavedKeyForm{"SOUND_OFF", 0, "", {0, 1}, false},
    SavedKeyForm{"CURRENT_LEVEL_0", 0, "", {0, Progress::maxLevels[0] - 1}, true},
    SavedKeyForm{"CURRENT_LEVEL_1", 0, "", {0, Progress::maxLevels[1] - 1}, true},
    SavedKeyForm{"CURRENT_LEVEL_2", 0, "", {0, Progress::maxLevels[2] - 1}, true},
    SavedKeyForm{"DONE_ALL_0", 0, "", {0, 1}, true},
    SavedKeyForm{"DONE_ALL_1", 0, "", {0, 1}, true},
    SavedKeyForm{"DONE_ALL_2", 0, "", {0, 1}, true},
    SavedKeyForm{"HINTS_BOUGHT_0", 0, "", {0, Progress::MAX_HINTS}, true},
    SavedKeyForm{"HINTS_BOUGHT_1", 0, "", {0, Progress::MAX_HINTS}, true},
    SavedKeyForm{"HINTS_BOUGHT_2", 0, "", {0, Progress::MAX_HINTS}, true},
    // The daily puzzle's result per day number (game/daily/daily.h), which its streak is counted
    // from, and its two single values; the daily reads them through its own ranges.
    SavedKeyForm{"DAILY_", 9, "_STATE", {0, 3}, false},
    SavedKeyForm{"DAILY_", 9, "_WRONG", {0, INT32_MAX}, false},
    SavedKeyForm{"DAILY_", 9, "_HINTS", {0, INT32_MAX}, false},
    SavedKeyForm{"DAILY_", 9, "_SECONDS", {0, INT32_MAX}, false},
    SavedKeyForm{"DAILY_BEST_STREAK", 0, "", {0, INT32_MAX}, false},
    SavedKeyForm{"DAILY_LAST_DAY", 0, "", {0, INT32_MAX}, false},
    // The settings' switches for picking letters by tapping and for reducing motion.
    SavedKeyForm{"TAP_TO_PICK", 0, "", {0, 1}, false},
    SavedKeyForm{"REDUCE_MOTION", 0, "", {0, 1}, false},
};

bool Matches(const SavedKeyForm& form, std::string_view key) {
  if (form.digits == 0) return key == form.stem;
  const size_t fixed = form.stem.size() + form.tail.size();
  if (key.size() <= fixed || key.size() > fixed + form.digits) return false;
  if (key.substr(0, form.stem.size()) != form.stem ||
      key.substr(key.size() - form.tail.size()) != form.tail)
    return false;
  const std::string_view number = key.substr(form.stem.size(), key.size() - fixed);
  if (number[0] == '0') return false;
  for (char c : number)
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
    if (form.digits > 0)
      for (char c : key.substr(form.stem.size(), key.size() - form.stem.size() - form.tail.size()))
        number = number * 10 + static_cast<uint32_t>(c - '0');
    return SavedKeyPlace{static_cast<uint32_t>(i), number};
  }
  return std::nullopt;
}

bool IsNumberedForm(uint32_t form) {
  return form < kSavedKeys.size() && kSavedKeys[form].digits > 0;
}

std::optional<std::string> SavedKeyAt(SavedKeyPlace place) {
  if (place.form >= kSavedKeys.size()) return std::nullopt;
  const SavedKeyForm& form = kSavedKeys[place.form];
  if (form.digits == 0) {
    if (place.number != 0) return std::nullopt;
    return std::string(form.stem);
  }
  const std::string digits = std::to_string(place.number);
  if (place.number == 0 || digits.size() > form.digits) return std::nullopt;
  return std::string(form.stem) + digits + std::string(form.tail);
}

std::optional<ValueRange> ReadRange(std::string_view key) {
  for (const SavedKeyForm& form : kSavedKeys)
    if (Matches(form, key)) return form.clamped ? std::optional(form.range) : std::nullopt;
  return std::nullopt;
}

}  // namespace game
