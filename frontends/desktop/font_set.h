// The game's font as SDL_ttf opens it, at each pixel size a text is drawn at. Where a text's
// lines break and go is decided before (frontends/common/text_layout.h); the drawer only
// renders the lines at the size it is given.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace desktop {

// The game's font at every size asked for: one font, opened once, set to each size as it is asked
// for (TTF_Init must have run). The pointer is the same for every size and draws at the size
// last asked for: use it before asking for another.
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
  TTF_Font* font_ = nullptr;
  int px_ = 0;  // the size font_ is set to
};

}  // namespace desktop
