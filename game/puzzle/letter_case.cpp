/*
 * Shifts ASCII letters by a fixed offset in its own copy; other bytes, UTF-8 sequences included,
 * pass through.
 */
#include "game/puzzle/letter_case.h"

namespace game {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace game
