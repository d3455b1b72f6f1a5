// A preferences store for tests that tells what has been saved apart from what has only been
// written: Saved() is what a process killed now would find again.
#pragma once

#include <map>
#include <string>

#include "engine/prefs.h"

namespace testing_support {

class DurablePrefs final : public engine::PrefsStore {
 public:
  bool HasKey(const std::string& key) const override { return live_.count(key) != 0; }
  int32_t GetInt(const std::string& key) const override {
    auto it = live_.find(key);
    return it == live_.end() ? 0 : it->second;
  }
  void SetInt(const std::string& key, int32_t value) override { live_[key] = value; }
  bool Save() override {
    saved_ = live_;
    return true;
  }
  std::map<std::string, int32_t> All() const override { return live_; }
  std::map<std::string, int32_t> Saved() const { return saved_; }

 private:
  std::map<std::string, int32_t> live_, saved_;
};

}  // namespace testing_support
