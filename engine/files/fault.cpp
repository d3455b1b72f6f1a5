/*
 * Builds a fault's message by shortening and cleaning the file name first, then joining on the
 * position and reason where known.
 */
#include "engine/files/fault.h"

namespace engine {

std::string ShownName(std::string_view name, std::size_t maxBytes) {
  const bool cut = name.size() > maxBytes;
  // When cut, name[keep] is in range because the name is longer; "abcé" (5 bytes) with maxBytes 4
  // keeps 3.
  std::size_t keep = cut ? maxBytes : name.size();
  // Cut before a character's first byte, never inside a UTF-8 sequence.
  if (cut)
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  std::string shown(name.substr(0, keep));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (cut) shown += "... (" + std::to_string(name.size()) + " bytes)";
  return shown;
}

std::string Fault::Message() const {
  std::string text = ShownName(file);
  if (line > 0) {
    text += (text.empty() ? "line " : ": line ") + std::to_string(line);
    if (column > 0) text += ", column " + std::to_string(column);
  }
  if (!what.empty()) text += (text.empty() ? "" : ": ") + what;
  return text;
}

}  // namespace engine
