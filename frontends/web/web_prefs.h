// The browser's preferences store: Save() writes the whole store as one value of the browser's
// storage (localStorage), so a save is all or nothing. A stored value that cannot be read is kept
// aside under a key of its own, never overwritten.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/prefs.h"

namespace web {

// The browser's key-value storage of texts, behind an interface so that tests can fake it.
class TextStorage {
 public:
  virtual ~TextStorage() = default;
  // The text under key, or nothing when there is none. False (with *error) when the storage
  // cannot be read at all (storage switched off in the browser, say).
  virtual bool Read(const std::string& key, std::optional<std::string>* text,
                    std::string* error) = 0;
  // Stores the text under key. False (with *error) when the browser refuses (full, say).
  virtual bool Write(const std::string& key, const std::string& text, std::string* error) = 0;
};

// The key the progress is saved under, and the start of the keys unreadable values are kept
// under ("lexitrail.progress.unreadable", then ".unreadable.2" and so on).
inline constexpr const char* kProgressKey = "lexitrail.progress";
inline constexpr const char* kUnreadableKey = "lexitrail.progress.unreadable";

// The store's text: a JSON object of keys and 32-bit integers, in key order.
std::string ProgressText(const std::map<std::string, int32_t>& values);
// The values a stored text holds, or nothing (with *why) when it is not such an object. A whole
// number beyond the 32-bit range reads as the nearest 32-bit value.
std::optional<std::map<std::string, int32_t>> ParseProgressText(const std::string& text,
                                                                std::string* why);

class WebPrefs final : public engine::PrefsStore {
 public:
  // Reads the saved progress. A value that cannot be read is copied aside first; when even
  // that fails, or the storage cannot be read at all, the store does not save, so what is
  // there is never overwritten.
  explicit WebPrefs(TextStorage& storage);

  // What the player should be told about the saved progress (read at start, or a save that
  // failed); empty when all is well. One or two sentences.
  const std::string& notice() const { return notice_; }
  // Why the last Save() failed; empty after a successful one.
  const std::string& last_error() const { return last_error_; }
  std::string SaveError() const override { return last_error_; }
  // Whether writes are waiting for a successful Save().
  bool pending() const { return pending_count() != 0; }
  // Saves are refused: the stored value could not be read, nor kept aside.
  bool locked() const { return locked_; }

 protected:
  // Writes the whole store as one value: a save is all or nothing.
  bool Commit() override;

 private:
  TextStorage& storage_;
  bool locked_ = false;
  std::string notice_;
  std::string last_error_;
};

}  // namespace web
