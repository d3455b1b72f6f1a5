#include "game/progress/progress.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/engine.h"
#include "game/progress/saved_keys.h"

namespace game {

int CoinEvent::Add(Listener listener) {
  const int id = next_id_++;
  listeners_[id] = std::move(listener);
  return id;
}

void CoinEvent::Remove(int id) {
  listeners_.erase(id);
}

void CoinEvent::Raise(int32_t before, int32_t after) const {
  // Copy: a listener may take itself off as it runs.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(before, after);
}

int32_t Progress::GetInt(const std::string& key) {
  auto& engine = engine::Engine::Current();
  auto& prefs = engine.prefs();
  const int32_t value = prefs.HasKey(key) ? prefs.GetInt(key) : 0;
  // A value outside its key's range (an edited or damaged store) is read as the nearest one, so
  // that no table is indexed past its end and no counter shows beyond its type's levels.
  const std::optional<ValueRange> range = ReadRange(key);
  if (!range || range->Holds(value)) return value;
  const int32_t nearest = std::clamp(value, range->low, range->high);
  engine.log().WarningOnce("Saved progress: " + key + " holds " + std::to_string(value) +
                           ", outside " + std::to_string(range->low) + " to " +
                           std::to_string(range->high) + "; read as " + std::to_string(nearest));
  return nearest;
}

int SaveStatus::Add(Listener listener) {
  const int id = next_id_++;
  listeners_[id] = std::move(listener);
  return id;
}

void SaveStatus::Remove(int id) {
  listeners_.erase(id);
}

void SaveStatus::Saved(bool ok, const std::string& problem) {
  const std::string before = shown();
  problem_ = ok ? std::string() : problem;
  if (ok) told_.clear();  // a problem that comes back later is news again
  Tell(before);
}

void SaveStatus::Told(const std::string& problem) {
  const std::string before = shown();
  told_ = problem;
  Tell(before);
}

void SaveStatus::Tell(const std::string& before) {
  const std::string now = shown();
  if (now == before) return;
  const auto listeners = listeners_;  // a listener may take itself off
  for (const auto& [id, listener] : listeners) listener(now);
}

std::string SaveProblemWords(const std::string& storeError) {
  const auto says = [&storeError](const char* words) {
    return storeError.find(words) != std::string::npos;
  };
  if (says("disk is full") || says("No space") || says("too large") || says("quota"))
    return "THE DISK IS FULL";
  if (says("readonly") || says("read-only") || says("ermission") || says("not permitted"))
    return "THE SAVE FILE CANNOT BE WRITTEN TO";
  // The browser's causes, as the web store words them.
  if (says("blocks this site's storage")) return "THIS BROWSER BLOCKS THIS SITE'S STORAGE";
  if (says("storage for this site is full")) return "THIS BROWSER'S STORAGE FOR THIS SITE IS FULL";
  if (says("another tab")) return "THE GAME WAS SAVED FROM ANOTHER TAB";
  if (says("saved progress could not be read")) return "THE SAVED PROGRESS COULD NOT BE READ";
  if (says("browser")) return "THE BROWSER REFUSED TO STORE IT";
  return "THE SAVE FILE CANNOT BE WRITTEN";
}

std::string BalanceText(int32_t coins) {
  constexpr int64_t kPlainUpTo = 9'999'999;
  const int64_t n = coins;
  if (n <= kPlainUpTo) return std::to_string(n);
  // Cut down, never rounded up: the balance shown is never more than the player has.
  const auto compact = [](int64_t value, int64_t unit, const char* suffix) {
    const int64_t tenths = value * 10 / unit;
    if (tenths < 1000)
      return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + suffix;
    return std::to_string(value / unit) + suffix;
  };
  if (n < 1'000'000'000) return compact(n, 1'000'000, "M");
  return compact(n, 1'000'000'000, "B");
}

std::string HowToPlayText(int32_t type, bool keyboard, bool tapping) {
  const size_t t = static_cast<size_t>(std::clamp<int32_t>(type, 0, 2));
  const std::string picking =
      tapping ? "TAP TOUCHING LETTERS ONE BY ONE TO SPELL THE ANSWER, THEN TRY; DIAGONALS COUNT. "
                "TAP THE LAST LETTER AGAIN TO UNDO IT."
              : "DRAG THROUGH TOUCHING LETTERS TO SPELL THE ANSWER; DIAGONALS COUNT. DRAG BACK TO "
                "UNDO A LETTER.";
  std::string text = Progress::defs[t] + "\n\n" + picking + " THE LIGHT BULB BUYS A HINT (" +
                     std::to_string(Progress::COIN_PER_HINT) +
                     " COINS): IT MARKS A LETTER OF THE ANSWER.";
  if (keyboard)
    text +=
        "\nKEYS: ARROWS MOVE, SPACE PICKS, BACKSPACE DROPS, ENTER CHECKS, ESCAPE CLEARS OR "
        "CLOSES.";
  return text;
}

std::string UnsavedNotice(const std::string& problem) {
  return "PROGRESS IS NOT BEING SAVED: " + problem +
         ". YOU CAN PLAY ON; IT IS SAVED AS SOON AS IT CAN BE.";
}

namespace {

// Says a failed save in the log, and tells the save status how the save went. Inside a batch a
// save only waits for the batch's end, which tells instead.
void AfterSave(engine::Engine& engine, bool saved) {
  if (engine.prefs().InBatch()) return;
  if (!saved) engine.log().Error("Saving progress failed; it will be retried");
  if (SaveStatus* status = engine.Provided<SaveStatus>())
    status->Saved(saved, saved ? std::string() : SaveProblemWords(engine.prefs().SaveError()));
}

}  // namespace

void Progress::SetInt(const std::string& key, int32_t value) {
  auto& engine = engine::Engine::Current();
  const bool coins = key == KEY_TOTAL_COIN;
  const int32_t before = coins ? GetInt(key) : 0;
  engine.prefs().SetInt(key, value);
  // A failed save keeps the write pending; the store retries at the next save.
  AfterSave(engine, engine.prefs().Save());
  if (coins && before != value)
    if (const CoinEvent* event = engine.Provided<CoinEvent>()) event->Raise(before, value);
}

void Progress::WriteTogether(const std::function<void()>& writes) {
  auto& engine = engine::Engine::Current();
  engine::PrefsBatch batch(engine.prefs());
  writes();
  AfterSave(engine, batch.End());
}

void Progress::AddCoins(int32_t delta) {
  const int64_t sum = static_cast<int64_t>(GetInt(KEY_TOTAL_COIN)) + delta;
  SetInt(KEY_TOTAL_COIN, static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

int32_t Progress::RndInt(int32_t min, int32_t max) {
  return engine::Engine::Current().random().Range(min, max);
}

std::string Progress::CurrLevelKey() {
  return CurrLevelKeyOf(GetInt(KEY_G_TYPE));
}

std::string Progress::CurrLevelKeyOf(int32_t type) {
  return KEY_CURRENT_LEVEL + "_" + std::to_string(type);
}

int32_t Progress::GetCurrLevel() {
  return GetInt(CurrLevelKey());
}

void Progress::SetCurrLevel(int32_t level) {
  SetInt(CurrLevelKey(), level);
}

std::string Progress::DoneAllKey() {
  return DoneAllKeyOf(GetInt(KEY_G_TYPE));
}

std::string Progress::DoneAllKeyOf(int32_t type) {
  return "DONE_ALL_" + std::to_string(type);
}

std::string Progress::ProgressText(int32_t type) {
  if (type < 0 || type >= static_cast<int32_t>(maxLevels.size())) return "";
  if (GetInt(DoneAllKeyOf(type)) != 0) return "ALL DONE";
  const int32_t count = maxLevels[static_cast<size_t>(type)];
  // A stored level outside the list (an edited store) still reads as a place in it.
  const int64_t shown =
      std::clamp<int64_t>(static_cast<int64_t>(GetInt(CurrLevelKeyOf(type))) + 1, 1, count);
  return "LEVEL " + std::to_string(shown) + " / " + std::to_string(count);
}

int32_t Progress::GetDoneAll() {
  return GetInt(DoneAllKey());
}

std::string Progress::HintsBoughtKey() {
  return HintsBoughtKeyOf(GetInt(KEY_G_TYPE));
}

std::string Progress::HintsBoughtKeyOf(int32_t type) {
  return KEY_HINTS_BOUGHT + "_" + std::to_string(type);
}

bool Progress::SoundOn() {
  return GetInt(KEY_SOUND_OFF) == 0;
}

void Progress::SetSoundOn(bool on) {
  SetInt(KEY_SOUND_OFF, on ? 0 : 1);
}

bool Progress::TapToPick() {
  return GetInt(KEY_TAP_TO_PICK) != 0;
}

void Progress::SetTapToPick(bool on) {
  SetInt(KEY_TAP_TO_PICK, on ? 1 : 0);
}

bool Progress::ReduceMotion() {
  return GetInt(KEY_REDUCE_MOTION) != 0;
}

void Progress::SetReduceMotion(bool on) {
  SetInt(KEY_REDUCE_MOTION, on ? 1 : 0);
}

void Progress::SetDoneAll() {
  SetInt(DoneAllKey(), 1);
}

}  // namespace game
