// Letter case as the game shows and compares words: only the ASCII letters change.
#pragma once

#include <string>

namespace game {

// The text that shows a word in upper case.
std::string Upper(std::string text);
std::string Lower(std::string text);

}  // namespace game
