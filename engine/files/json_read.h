// Parsing the game's JSON files. Every fault, a syntax error as much as a number too large for a
// double or nesting too deep to walk safely, is one message with the file, the line and the
// column; nothing else escapes from the JSON library.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/files/fault.h"

namespace engine {

// Deeper nesting than any of the game's files uses; beyond it a file is refused, so that code
// walking the tree (or printing a value in a message) never runs out of stack.
inline constexpr int kMaxJsonDepth = 64;

// The parsed document, or a fault naming `source`, the line and the column ("not valid JSON:
// ...", "nested more than 64 levels deep").
Result<nlohmann::json> ParseJson(std::string_view text, const std::string& source);

// A value for an error message: its JSON text cut to `maxChars` characters.
std::string DescribeJson(const nlohmann::json& value, size_t maxChars = 60);

}  // namespace engine
