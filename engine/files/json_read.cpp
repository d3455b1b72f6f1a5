#include "engine/files/json_read.h"

namespace engine {

namespace {

using nlohmann::json;

// Builds the document through the library's own builder and keeps the first fault's offset,
// which the library's messages leave out for some faults (a number too large, say).
class Builder {
 public:
  explicit Builder(json& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const std::string& s) {
    return dom_.number_float(v, s);
  }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
  bool key(json::string_t& v) { return dom_.key(v); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) {
    offset_ = position;
    token_ = token;
    what_ = ex.what();
    return false;
  }

  bool tooDeep() const { return too_deep_; }
  std::size_t offset() const { return offset_; }
  const std::string& what() const { return what_; }

 private:
  bool Deeper() {
    if (++depth_ <= kMaxJsonDepth) return true;
    too_deep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int depth_ = 0;
  bool too_deep_ = false;
  std::size_t offset_ = 0;
  std::string token_;
  std::string what_;
};

// "line L, column C" of a byte offset (both from 1; a column counts bytes).
std::string Place(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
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

std::optional<json> ParseJson(std::string_view text, const std::string& source,
                              std::string& error) {
  json root;
  Builder builder(root);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &builder);
  } catch (const json::exception& e) {
    // The builder reports instead of throwing; this is only a last guard.
    error = source + ": not valid JSON: " + Reason(e.what());
    return std::nullopt;
  }
  if (ok) return root;
  if (builder.tooDeep()) {
    error = source + ": " + Place(text, FirstTooDeep(text)) + ": nested more than " +
            std::to_string(kMaxJsonDepth) + " levels deep";
    return std::nullopt;
  }
  // The place of the last character the parser read, the one that showed the fault.
  const std::size_t last = builder.offset() > 0 ? builder.offset() - 1 : 0;
  error = source + ": " + Place(text, last) + ": not valid JSON: " +
          Reason(builder.what());
  return std::nullopt;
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
