/*
 * Keeps the player's progress as integers in the current engine's store. Reads go through GetInt,
 * which pulls a damaged value back into its key's range, and writes go through SetInt, which asks
 * the store to save after each one. The level and done-all calls that take no type build their key
 * from the stored game type, so that type has to be set before they are used.
 */
#include "game/progress/common.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/engine.h"
#include "game/screens/game_face.h"

namespace game {

namespace {

struct ValidRange {
  int32_t low, high;
};

// The values a progress key can hold; a saved value outside them (an edited or damaged store) is
// read as the nearest one, so that no table is indexed past its end and no counter shows beyond
// its type's levels.
std::optional<ValidRange> ValidRangeOf(const std::string& key) {
  // The game type indexes the per-type tables, so it must stay within 0 to 2.
  if (key == Common::KEY_G_TYPE) return ValidRange{0, 2};
  if (key == Common::KEY_TOTAL_COIN) return ValidRange{0, INT32_MAX};
  const std::string level_stem = Common::KEY_CURRENT_LEVEL + "_";
  const std::string done_stem = "DONE_ALL_";
  for (size_t type = 0; type < Common::maxLevels.size(); ++type) {
    const std::string suffix = std::to_string(type);
    // Levels are stored from 0: with 300 levels the last valid value is 299.
    if (key == level_stem + suffix) return ValidRange{0, Common::maxLevels[type] - 1};
    if (key == done_stem + suffix) return ValidRange{0, 1};
  }
  // Other keys, such as the sound switch, have no range and are returned as stored.
  return std::nullopt;
}

}  // namespace

int32_t Common::GetInt(const std::string& key) {
  auto& engine = engine::Engine::Current();
  auto& prefs = engine.prefs();
  const int32_t value = prefs.HasKey(key) ? prefs.GetInt(key) : 0;
  const std::optional<ValidRange> range = ValidRangeOf(key);
  // Only the returned value is corrected; the store keeps the bad one until the next SetInt on
  // that key.
  if (!range || (value >= range->low && value <= range->high)) return value;
  const int32_t nearest = std::clamp(value, range->low, range->high);
  engine.log().WarningOnce("Saved progress: " + key + " holds " + std::to_string(value) +
                           ", outside " + std::to_string(range->low) + " to " +
                           std::to_string(range->high) + "; read as " + std::to_string(nearest));
  return nearest;
}

void Common::SetInt(const std::string& key, int32_t value) {
  auto& engine = engine::Engine::Current();
  const bool coins = key == KEY_TOTAL_COIN;
  // Read before the write, or the old balance would be lost and no change could be seen below.
  const int32_t before = coins ? GetInt(key) : 0;
  engine.prefs().SetInt(key, value);
  // A failed save keeps the write pending; the store retries at the next save. Say so once here.
  if (!engine.prefs().Save()) engine.log().Error("Saving progress failed; it will be retried");
  if (coins && before != value) CoinsChanged(before, value);
}

// Inside the batch the saves made by SetInt wait for End, but a coin change is still announced
// while the writes run, before anything is saved.
void Common::WriteTogether(const std::function<void()>& writes) {
  auto& engine = engine::Engine::Current();
  engine::PrefsBatch batch(engine.prefs());
  writes();
  if (!batch.End()) engine.log().Error("Saving progress failed; it will be retried");
}

void Common::AddCoins(int32_t delta) {
  // Summed in 64 bits so it cannot overflow: 2147483600 + 200 is stored as 2147483647.
  const int64_t sum = static_cast<int64_t>(GetInt(KEY_TOTAL_COIN)) + delta;
  SetInt(KEY_TOTAL_COIN, static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

int32_t Common::RndInt(int32_t min, int32_t max) {
  return engine::Engine::Current().random().Range(min, max);
}

void Common::Rate() {
  engine::Engine::Current().urls().Open(androidURL, [](const std::string& why) {
    engine::Engine::Current().log().Warning("Rate: cannot open the store page " + androidURL +
                                            ": " + why);
    // The failure can arrive when no GameFace is live, and then it is only logged.
    if (GameFace::Inst) GameFace::Inst->ShowNotice(kNoBrowserNotice);
  });
}

std::string Common::CurrLevelKey() {
  return CurrLevelKeyOf(GetInt(KEY_G_TYPE));
}

// ValidRangeOf builds the same key text; if the two differ, levels are read without a range check.
std::string Common::CurrLevelKeyOf(int32_t type) {
  return KEY_CURRENT_LEVEL + "_" + std::to_string(type);
}

int32_t Common::GetCurrLevel() {
  return GetInt(CurrLevelKey());
}

void Common::SetCurrLevel(int32_t level) {
  SetInt(CurrLevelKey(), level);
}

std::string Common::DoneAllKey() {
  return DoneAllKeyOf(GetInt(KEY_G_TYPE));
}

// The "DONE_ALL_" stem is repeated in ValidRangeOf and has to match it.
std::string Common::DoneAllKeyOf(int32_t type) {
  return "DONE_ALL_" + std::to_string(type);
}

std::string Common::ProgressText(int32_t type) {
  // Keeps the index into maxLevels within bounds; an unknown type gives an empty text.
  if (type < 0 || type >= static_cast<int32_t>(maxLevels.size())) return "";
  if (GetInt(DoneAllKeyOf(type)) != 0) return "ALL DONE";
  const int32_t count = maxLevels[static_cast<size_t>(type)];
  // A stored level outside the list (an edited store) still reads as a place in it.
  const int64_t shown =
      std::clamp<int64_t>(static_cast<int64_t>(GetInt(CurrLevelKeyOf(type))) + 1, 1, count);
  return "LEVEL " + std::to_string(shown) + " / " + std::to_string(count);
}

int32_t Common::GetDoneAll() {
  return GetInt(DoneAllKey());
}

bool Common::SoundOn() {
  return GetInt(KEY_SOUND_OFF) == 0;
}

void Common::SetSoundOn(bool on) {
  SetInt(KEY_SOUND_OFF, on ? 0 : 1);
}

void Common::SetDoneAll() {
  SetInt(DoneAllKey(), 1);
}

}  // namespace game
