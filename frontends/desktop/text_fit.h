// Fitting a text into its box the way the window draws it: from the size asked for down until
// it fits, never below the smallest size. The drawer renders what this gives; a test measures
// with it whether any text of a screen would be cut.
#pragma once

#include <map>
#include <string>

#include "engine/widgets.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace desktop {

// The game's font at every size asked for, opened once each (TTF_Init must have run).
class FontSet {
 public:
  explicit FontSet(std::string path) : path_(std::move(path)) {}
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  // The font at that many pixels (at least the smallest size), or null when it cannot open.
  TTF_Font* At(int px);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
};

struct FittedText {
  SDL_Surface* surface = nullptr;  // white text, the caller's to free; null on failure
  int px = 0;                      // the size it was drawn at
  bool fits = false;               // false: even the smallest size runs past the box
};

// Renders the text at the largest size from `px` down that fits a box of boxW x boxH pixels
// (wrapped at boxW when `wrap`, else on one line unless it holds newlines).
FittedText FitText(FontSet& fonts, const std::string& text, int px, int boxW, int boxH, bool wrap,
                   engine::Text::Align align);

}  // namespace desktop
