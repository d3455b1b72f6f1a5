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

// Why the browser's storage refused, as far as the game can tell.
enum class StorageCause {
  Blocked,  // the browser lets this site keep nothing (site data switched off, say)
  Full,     // no room is left for this site
  Other,    // anything else
};

struct StorageError {
  StorageCause cause = StorageCause::Other;
  std::string detail;  // the browser's own words, for the console only
};

// The browser's key-value storage of texts, behind an interface so that tests can fake it.
class TextStorage {
 public:
  virtual ~TextStorage() = default;
  // The text under key, or nothing when there is none. False (with *error) when the storage
  // cannot be read at all (storage switched off in the browser, say).
  virtual bool Read(const std::string& key, std::optional<std::string>* text,
                    StorageError* error) = 0;
  // Stores the text under key. False (with *error) when the browser refuses (full, say).
  virtual bool Write(const std::string& key, const std::string& text, StorageError* error) = 0;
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

// Why progress is not being kept; the player is told of each cause once, in plain words.
enum class SaveTrouble {
  None,
  Blocked,     // the browser lets the game keep nothing
  Full,        // the browser's storage for this site is full
  Refused,     // the browser refused for another reason
  Unreadable,  // the stored progress could not be read nor kept aside: it is left alone
  OtherTab,    // another tab saved since this one read: this one stopped saving
};

class WebPrefs final : public engine::PrefsStore {
 public:
  // Reads the saved progress. A value that cannot be read is copied aside first; when even
  // that fails, or the storage cannot be read at all, the store does not save, so what is
  // there is never overwritten.
  explicit WebPrefs(TextStorage& storage);

  // What the player should be told about the saved progress when the game starts; empty when
  // all is well. One or two sentences.
  const std::string& notice() const { return notice_; }
  // Why the last Save() failed, in the words the game's unsaved-progress notice turns into the
  // player's; empty after a successful one.
  const std::string& last_error() const { return last_error_; }
  std::string SaveError() const override { return last_error_; }
  // The cause of the last failed Save(), or of the refusal to save from the start.
  SaveTrouble trouble() const { return trouble_; }
  // The browser's own words for the last storage failure, for the console.
  const std::string& browser_detail() const { return detail_; }
  // Whether writes are waiting for a successful Save().
  bool pending() const { return pending_count() != 0; }
  // Saves are refused: the stored value could not be read, nor kept aside, or another tab has
  // saved over what this one read.
  bool locked() const { return locked_; }
  // This tab gives the save up to another one: nothing more is written.
  void StopSaving();

 protected:
  // Writes the whole store as one value: a save is all or nothing. Never over a value another
  // tab wrote since this one read or wrote it.
  bool Commit() override;

 private:
  void Fail(SaveTrouble trouble, const StorageError* error = nullptr);

  TextStorage& storage_;
  std::string notice_;
  std::string last_error_;
  std::string detail_;
  SaveTrouble trouble_ = SaveTrouble::None;
  bool locked_ = false;
  // The progress text as this tab last read or wrote it: a save goes ahead only over it.
  std::optional<std::string> known_;
};

// The words a save failure of this cause has, for the unsaved-progress notice ("" for None).
std::string TroubleWords(SaveTrouble trouble);

}  // namespace web
