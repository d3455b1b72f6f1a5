#include "game/progress/common.h"

#include <algorithm>
#include <cstdint>

#include "engine/engine.h"

namespace game {

int32_t Common::GetInt(const std::string& key) {
  auto& prefs = engine::Engine::Current().prefs();
  return prefs.HasKey(key) ? prefs.GetInt(key) : 0;
}

void Common::SetInt(const std::string& key, int32_t value) {
  auto& engine = engine::Engine::Current();
  engine.prefs().SetInt(key, value);
  // A failed save keeps the write pending; the store retries at the next save. Say so once here.
  if (!engine.prefs().Save()) engine.log().Error("Saving progress failed; it will be retried");
}

void Common::AddCoins(int32_t delta) {
  const int64_t sum = static_cast<int64_t>(GetInt(KEY_TOTAL_COIN)) + delta;
  SetInt(KEY_TOTAL_COIN, static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

int32_t Common::RndInt(int32_t min, int32_t max) {
  return engine::Engine::Current().random().Range(min, max);
}

void Common::Rate() {
  engine::Engine::Current().urls().Open(androidURL);
}

std::string Common::CurrLevelKey() {
  return KEY_CURRENT_LEVEL + "_" + std::to_string(GetInt(KEY_G_TYPE));
}

int32_t Common::GetCurrLevel() {
  return GetInt(CurrLevelKey());
}

void Common::SetCurrLevel(int32_t level) {
  SetInt(CurrLevelKey(), level);
}

std::string Common::DoneAllKey() {
  return "DONE_ALL_" + std::to_string(GetInt(KEY_G_TYPE));
}

int32_t Common::GetDoneAll() {
  return GetInt(DoneAllKey());
}

void Common::SetDoneAll() {
  SetInt(DoneAllKey(), 1);
}

}  // namespace game
