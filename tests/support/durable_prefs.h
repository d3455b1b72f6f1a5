// A preferences store for tests that tells what has been saved apart from what has only been
// written: Saved() is what a process killed now would find again, and SavedStates() every state
// a kill at any moment so far could have left behind.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/prefs.h"

namespace testing_support {

class DurablePrefs final : public engine::PrefsStore {
 public:
  using Values = std::map<std::string, int32_t>;
  Values Saved() const { return saved_; }
  // The saved state after each save, oldest first.
  const std::vector<Values>& SavedStates() const { return history_; }

 protected:
  bool Commit() override {
    saved_ = All();
    history_.push_back(saved_);
    return true;
  }

 private:
  Values saved_;
  std::vector<Values> history_;
};

}  // namespace testing_support
