// The preferences store: string keys, 32-bit integer values, a missing key reads 0,
// no key is ever deleted, and Save() makes every earlier write durable.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class PrefsBatch;

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  // True when the key has been written at some point.
  virtual bool HasKey(const std::string& key) const = 0;
  // The stored value, or 0 for a key never written.
  virtual int32_t GetInt(const std::string& key) const = 0;
  // Stores the value; durable only after the next Save().
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  // Every key with its value, in key order.
  virtual std::map<std::string, int32_t> All() const = 0;

  // Makes every earlier write durable. Returns false (and keeps the writes pending) on failure.
  // Inside a PrefsBatch it only returns true: the batch's end makes the writes durable together.
  bool Save() { return batch_depth_ > 0 ? true : Commit(); }
  // True while a PrefsBatch is open on this store.
  bool InBatch() const { return batch_depth_ > 0; }

 protected:
  // Makes every write so far durable at once: after a kill either all of them are found again or
  // none of those since the last Commit(). Returns false (writes stay pending) on failure.
  virtual bool Commit() = 0;

 private:
  friend class PrefsBatch;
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
    return --store_.batch_depth_ > 0 ? true : store_.Commit();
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

// A store that lives in memory only, for tests and the headless driver.
class MemoryPrefs final : public PrefsStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  int32_t GetInt(const std::string& key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void SetInt(const std::string& key, int32_t value) override { values_[key] = value; }
  std::map<std::string, int32_t> All() const override { return values_; }
  // How many times the store was saved; lets tests check that every write is saved.
  int saves() const { return saves_; }

 protected:
  bool Commit() override {
    ++saves_;
    return true;
  }

 private:
  std::map<std::string, int32_t> values_;
  int saves_ = 0;
};

}  // namespace engine
