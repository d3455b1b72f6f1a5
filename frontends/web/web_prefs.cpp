#include "frontends/web/web_prefs.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace web {

std::string ProgressText(const std::map<std::string, int32_t>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values) j[key] = value;
  return j.dump();
}

std::optional<std::map<std::string, int32_t>> ParseProgressText(const std::string& text,
                                                                std::string* why) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    *why = "it is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    *why = "it is not a JSON object of keys and numbers";
    return std::nullopt;
  }
  std::map<std::string, int32_t> values;
  for (const auto& [key, value] : j.items()) {
    const bool whole = value.is_number_integer();
    if (whole && value.is_number_unsigned() &&
        value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      values[key] = static_cast<int32_t>(value.get<uint64_t>());
      continue;
    }
    if (whole && !value.is_number_unsigned()) {
      const int64_t v = value.get<int64_t>();
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        values[key] = static_cast<int32_t>(v);
        continue;
      }
    }
    *why = "the value of \"" + key + "\" is not a 32-bit whole number";
    return std::nullopt;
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
    values_ = std::move(*values);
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

int32_t WebPrefs::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void WebPrefs::SetInt(const std::string& key, int32_t value) {
  values_[key] = value;
  pending_ = true;
}

bool WebPrefs::Commit() {
  if (locked_) {
    last_error_ = "the saved progress could not be read";
    return false;
  }
  std::string error;
  if (!storage_.Write(kProgressKey, ProgressText(values_), &error)) {
    last_error_ = error.empty() ? "the browser refused to store it" : error;
    return false;
  }
  pending_ = false;
  last_error_.clear();
  return true;
}

}  // namespace web
