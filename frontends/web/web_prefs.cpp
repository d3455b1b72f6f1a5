/*
 * Turns the game's key and number preferences into one JSON text in the browser's storage and
 * back. The constructor reads that text once, loads its values, and remembers the exact text as
 * the baseline for later saves. Each commit reads the storage again and writes only if it still
 * matches that baseline, which then moves to the new text. When the stored progress must not be
 * overwritten, a lock is set; nothing here clears it, so later commits fail at once.
 */
#include "frontends/web/web_prefs.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/files/json_read.h"

namespace web {

std::string ProgressText(const std::map<std::string, int32_t>& values) {
  // Starting from an explicit object makes an empty store "{}"; a default value would dump as
  // "null", which ParseProgressText rejects.
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values) j[key] = value;
  return j.dump();
}

std::optional<std::map<std::string, int32_t>> ParseProgressText(const std::string& text,
                                                                std::string* why) {
  const engine::Result<nlohmann::json> j = engine::ParseJson(text, kProgressKey);
  if (!j) {
    // The player's notice names the place, not the storage key again.
    engine::Fault place = j.fault();
    place.file.clear();
    *why = place.Message();
    return std::nullopt;
  }
  if (!j->is_object()) {
    *why = "it is not a JSON object of keys and numbers";
    return std::nullopt;
  }
  std::map<std::string, int32_t> values;
  for (const auto& [key, value] : j->items()) {
    std::optional<int32_t> number;
    // Unsigned must be tested first, since is_number_integer() is also true for unsigned values.
    // Capping at the int64 maximum keeps the cast from turning negative: 18446744073709551615
    // becomes 9223372036854775807, then 2147483647.
    if (value.is_number_unsigned()) {
      number = engine::NearestInt32(static_cast<int64_t>(
          std::min<uint64_t>(value.get<uint64_t>(), std::numeric_limits<int64_t>::max())));
    } else if (value.is_number_integer()) {
      number = engine::NearestInt32(value.get<int64_t>());
    } else if (value.is_number_float()) {
      // The reader keeps an integer wider than 64 bits as a real number.
      number = engine::NearestInt32OfWhole(value.get<double>());
    }
    // Strings, booleans, null and nested values match no branch above, and one of them rejects the
    // whole text rather than loading part of it.
    if (!number) {
      *why = "the value of \"" + key + "\" is not a whole number";
      return std::nullopt;
    }
    values[key] = *number;
  }
  return values;
}

std::string TroubleWords(SaveTrouble trouble) {
  switch (trouble) {
    case SaveTrouble::None:
      return {};
    case SaveTrouble::Blocked:
      return "this browser blocks this site's storage";
    case SaveTrouble::Full:
      return "this browser's storage for this site is full";
    case SaveTrouble::Refused:
      return "the browser refused to store it";
    case SaveTrouble::Unreadable:
      return "the saved progress could not be read";
    case SaveTrouble::OtherTab:
      return "the game was saved from another tab";
  }
  return {};
}

namespace {

SaveTrouble TroubleOf(const StorageError& error) {
  switch (error.cause) {
    case StorageCause::Blocked:
      return SaveTrouble::Blocked;
    case StorageCause::Full:
      return SaveTrouble::Full;
    case StorageCause::Other:
      break;
  }
  return SaveTrouble::Refused;
}

}  // namespace

void WebPrefs::Fail(SaveTrouble trouble, const StorageError* error) {
  trouble_ = trouble;
  last_error_ = TroubleWords(trouble);
  if (error != nullptr) detail_ = error->detail;
}

WebPrefs::WebPrefs(TextStorage& storage) : storage_(storage) {
  std::optional<std::string> text;
  StorageError error;
  if (!storage_.Read(kProgressKey, &text, &error)) {
    // What cannot be read might still be there: never write over it.
    locked_ = true;
    Fail(error.cause == StorageCause::Blocked ? SaveTrouble::Blocked : SaveTrouble::Unreadable,
         &error);
    notice_ = error.cause == StorageCause::Blocked
                  ? "This browser blocks this site's storage (site data may be switched off for "
                    "it), so the game cannot keep your progress. You can play; nothing will be "
                    "saved."
                  : "The browser could not read the saved progress, so the game leaves it as it "
                    "is and saves nothing while it runs. You can play; a reload may read it.";
    return;
  }
  // Set before parsing, so even an unreadable text is the baseline: once it is kept aside, the
  // first commit finds it unchanged and may replace it.
  known_ = text;
  if (!text) return;  // a first start
  std::string why;
  if (auto values = ParseProgressText(*text, &why)) {
    Load(std::move(*values));
    return;
  }
  // Keep the unreadable value under a key nothing else uses before anything is saved.
  std::string aside = kUnreadableKey;
  bool read = true;
  // Looks for the first free key, so earlier kept copies survive. With the plain key and ".2"
  // taken, the third pass finds ".3" empty and stops there.
  for (int n = 2;; ++n) {
    std::optional<std::string> taken;
    if (!storage_.Read(aside, &taken, &error)) {
      read = false;
      break;
    }
    if (!taken) break;
    aside = std::string(kUnreadableKey) + "." + std::to_string(n);
  }
  // After a failed read the key may be occupied, so nothing is written to it.
  if (read && storage_.Write(aside, *text, &error)) {
    notice_ = "The saved progress could not be read (" + why + "). It was kept as \"" + aside +
              "\" in this site's storage, and the game starts afresh.";
    return;
  }
  locked_ = true;
  Fail(SaveTrouble::Unreadable, &error);
  notice_ = "The saved progress could not be read (" + why +
            ") nor kept aside, so it is left as it was and nothing will be saved while the game "
            "runs.";
}

void WebPrefs::StopSaving() {
  locked_ = true;
  Fail(SaveTrouble::OtherTab);
}

bool WebPrefs::Commit() {
  if (locked_) return false;  // trouble_ still says why
  // Another tab may have saved since this one read: its progress is never written over.
  std::optional<std::string> now;
  StorageError error;
  // Unlike a failed read in the constructor, this sets no lock, so a later save can try again.
  if (!storage_.Read(kProgressKey, &now, &error)) {
    Fail(TroubleOf(error), &error);
    return false;
  }
  // A missing value differs from any text, so progress removed since the last read stops saving
  // too.
  if (now != known_) {
    StopSaving();
    return false;
  }
  std::string text = ProgressText(All());
  if (!storage_.Write(kProgressKey, text, &error)) {
    Fail(TroubleOf(error), &error);
    return false;
  }
  // Moved only after a successful write; otherwise the next commit would mistake the old stored
  // text for another tab's save and lock.
  known_ = std::move(text);
  trouble_ = SaveTrouble::None;
  last_error_.clear();
  return true;
}

}  // namespace web
