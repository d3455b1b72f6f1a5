#include "engine/files/json_read.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Builds the document from the library's SAX events (its public interface) and keeps the first
// fault's offset, which the library's messages leave out for some faults (a number too large,
// say), and stops at nesting deeper than kMaxJsonDepth.
class Builder {
 public:
  explicit Builder(json& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
  bool string(json::string_t& v) { return Put(std::move(v)); }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool key(json::string_t& v) {
    member_ = &(*open_.back())[v];
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
    offset_ = position;
    what_ = ex.what();
    return false;
  }

  bool tooDeep() const { return too_deep_; }
  std::size_t offset() const { return offset_; }
  const std::string& what() const { return what_; }

 private:
  // Places a value where the parser is: the root, the next element of an array, or the member
  // whose key came last. Open containers never move while they are open (an array only grows
  // once its last element is closed), so the pointers to them stay good.
  json* Place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
      return &top.back();
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Put(json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json container) {
    if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
      too_deep_ = true;
      return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> open_;
  json* member_ = nullptr;
  bool too_deep_ = false;
  std::size_t offset_ = 0;
  std::string what_;
};

// The line and column of a byte offset (both from 1; a column counts bytes).
std::pair<int, int> PlaceOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  return {static_cast<int>(line), static_cast<int>(offset - line_start + 1)};
}

// The offset of the bracket that opens nesting level kMaxJsonDepth + 1.
std::size_t FirstTooDeep(std::string_view text) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The library's message without its tag and its own copy of the place.
std::string Reason(std::string what) {
  if (what.rfind("[json.exception", 0) == 0)
    if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
  if (what.rfind("parse error", 0) == 0) {
    if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  }
  return what;
}

}  // namespace

Result<json> ParseJson(std::string_view text, const std::string& source) {
  json root;
  Builder builder(root);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &builder);
  } catch (const json::exception& e) {
    // The builder reports instead of throwing; this is only a last guard.
    return Fault{source, 0, 0, "not valid JSON: " + Reason(e.what())};
  }
  if (ok) return root;
  if (builder.tooDeep()) {
    const auto [line, column] = PlaceOf(text, FirstTooDeep(text));
    return Fault{source, line, column,
                 "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep"};
  }
  // The place of the last character the parser read, the one that showed the fault.
  const auto [line, column] = PlaceOf(text, builder.offset() > 0 ? builder.offset() - 1 : 0);
  return Fault{source, line, column, "not valid JSON: " + Reason(builder.what())};
}

std::string DescribeJson(const json& value, size_t maxChars) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= maxChars || maxChars < 4) return text;
  text.resize(maxChars - 3);
  // Cut at a character boundary, not inside a UTF-8 sequence.
  size_t lead = text.size();
  while (lead > 0 && text.size() - lead < 4 &&
         (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead > 0) {
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (text.size() - (lead - 1) < length) text.resize(lead - 1);
  }
  return text + "...";
}

}  // namespace engine
