// The preferences store: string keys, 32-bit integer values, a missing key reads 0,
// no key is ever deleted, and Save() makes every earlier write durable.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  // True when the key has been written at some point.
  virtual bool HasKey(const std::string& key) const = 0;
  // The stored value, or 0 for a key never written.
  virtual int32_t GetInt(const std::string& key) const = 0;
  // Stores the value; durable only after the next Save().
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  // Makes every earlier write durable. Returns false (and keeps the writes pending) on failure.
  virtual bool Save() = 0;
  // Every key with its value, in key order.
  virtual std::map<std::string, int32_t> All() const = 0;
};

// A store that lives in memory only, for tests and the headless driver.
class MemoryPrefs final : public PrefsStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  int32_t GetInt(const std::string& key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void SetInt(const std::string& key, int32_t value) override { values_[key] = value; }
  bool Save() override {
    ++saves_;
    return true;
  }
  std::map<std::string, int32_t> All() const override { return values_; }
  // How many times Save() was called; lets tests check that every write is saved.
  int saves() const { return saves_; }

 private:
  std::map<std::string, int32_t> values_;
  int saves_ = 0;
};

}  // namespace engine
