// The preferences store: string keys, 32-bit integer values, a missing key reads 0,
// no key is ever deleted, and Save() makes every earlier write durable.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class PrefsBatch;

// The values live here, once, for every backend: reads and writes go to this map, and a backend
// only puts what it found into it when it opens (Load) and makes the writes since the last
// successful save durable (Commit, which sees them in Changed()).
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  // True when the key has been written at some point.
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  // The stored value, or 0 for a key never written.
  int32_t GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  // Stores the value; durable only after the next Save().
  void SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    changed_[key] = value;
  }
  // Every key with its value, in key order.
  const std::map<std::string, int32_t>& All() const { return values_; }
  // How many keys have been written since the last successful save.
  size_t pending_count() const { return changed_.size(); }

  // Makes every earlier write durable. Returns false (and keeps the writes pending) on failure.
  // Inside a PrefsBatch it only returns true: the batch's end makes the writes durable together.
  bool Save() { return batch_depth_ > 0 ? true : CommitChanged(); }
  // True while a PrefsBatch is open on this store.
  bool InBatch() const { return batch_depth_ > 0; }
  // Why the last save failed, as the store says it; empty after a save that worked.
  virtual std::string SaveError() const { return {}; }

 protected:
  // What the backend found when it opened, before any write.
  void Load(std::map<std::string, int32_t> values) { values_ = std::move(values); }
  // The keys written since the last successful Commit(), with their latest values.
  const std::map<std::string, int32_t>& Changed() const { return changed_; }
  // Makes every write so far durable at once: after a kill either all of them are found again or
  // none of those since the last Commit(). Returns false (writes stay pending) on failure.
  virtual bool Commit() = 0;

 private:
  friend class PrefsBatch;
  bool CommitChanged() {
    if (!Commit()) return false;
    changed_.clear();
    return true;
  }
  std::map<std::string, int32_t> values_;
  std::map<std::string, int32_t> changed_;
  int batch_depth_ = 0;
};

// Writes that belong together (a level and its pay): while the batch is open, Save() waits, and
// the batch's end saves everything in one go, so a kill keeps all of the writes or none. Batches
// nest; only the outermost one saves.
class PrefsBatch {
 public:
  explicit PrefsBatch(PrefsStore& store) : store_(store) { ++store_.batch_depth_; }
  // Ends the batch if End() was not called; a failed save then stays pending for the next one.
  ~PrefsBatch() {
    if (!ended_) End();
  }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;
  // Ends the batch. The outermost batch saves and returns whether that worked; an inner one
  // returns true.
  bool End() {
    if (ended_) return true;
    ended_ = true;
    return --store_.batch_depth_ > 0 ? true : store_.CommitChanged();
  }

 private:
  PrefsStore& store_;
  bool ended_ = false;
};

// A key a script line or a log line can carry as it stands: letters, digits and "_", at most 64.
// The game's own keys are all of this kind.
inline bool IsPlainKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

// A saved whole number of any width as the nearest 32-bit value: a level saved as 2^63 - 1 reads
// as the largest level (the caller's own range then applies), not as a missing one.
inline int32_t NearestInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
// The same for a whole number a store could only keep as a real number (one wider than 64 bits);
// nothing for a fraction, an infinity or NaN.
inline std::optional<int32_t> NearestInt32OfWhole(double value) {
  if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// A store that lives in memory only, for tests and the headless driver.
class MemoryPrefs final : public PrefsStore {
 public:
  // How many times the store was saved; lets tests check that every write is saved.
  int saves() const { return saves_; }

 protected:
  bool Commit() override {
    ++saves_;
    return true;
  }

 private:
  int saves_ = 0;
};

}  // namespace engine
