#include "frontends/web/web_prefs.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/files/json_read.h"

namespace web {

std::string ProgressText(const std::map<std::string, int32_t>& values) {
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
    if (value.is_number_unsigned()) {
      number = engine::NearestInt32(static_cast<int64_t>(
          std::min<uint64_t>(value.get<uint64_t>(), std::numeric_limits<int64_t>::max())));
    } else if (value.is_number_integer()) {
      number = engine::NearestInt32(value.get<int64_t>());
    } else if (value.is_number_float()) {
      // The reader keeps an integer wider than 64 bits as a real number.
      number = engine::NearestInt32OfWhole(value.get<double>());
    }
    if (!number) {
      *why = "the value of \"" + key + "\" is not a whole number";
      return std::nullopt;
    }
    values[key] = *number;
  }
  return values;
}

WebPrefs::WebPrefs(TextStorage& storage) : storage_(storage) {
  std::optional<std::string> text;
  std::string error;
  if (!storage_.Read(kProgressKey, &text, &error)) {
    // What cannot be read might still be there: never write over it.
    locked_ = true;
    notice_ = "This browser does not let the game read its storage (" + error +
              "), so progress will not be kept.";
    return;
  }
  if (!text) return;  // a first start
  std::string why;
  if (auto values = ParseProgressText(*text, &why)) {
    Load(std::move(*values));
    return;
  }
  // Keep the unreadable value under a key nothing else uses before anything is saved.
  std::string aside = kUnreadableKey;
  for (int n = 2;; ++n) {
    std::optional<std::string> taken;
    if (!storage_.Read(aside, &taken, &error)) break;
    if (!taken) break;
    aside = std::string(kUnreadableKey) + "." + std::to_string(n);
  }
  if (error.empty() && storage_.Write(aside, *text, &error)) {
    notice_ = "The saved progress could not be read (" + why + "). It was kept as \"" + aside +
              "\" in this site's storage, and the game starts afresh.";
    return;
  }
  locked_ = true;
  notice_ = "The saved progress could not be read (" + why + ") nor kept aside (" + error +
            "). It is left as it was, and nothing will be saved while the game runs.";
}

bool WebPrefs::Commit() {
  if (locked_) {
    last_error_ = "the saved progress could not be read";
    return false;
  }
  std::string error;
  if (!storage_.Write(kProgressKey, ProgressText(All()), &error)) {
    last_error_ = error.empty() ? "the browser refused to store it" : error;
    return false;
  }
  last_error_.clear();
  return true;
}

}  // namespace web
