// The game's font, opened at each size from its file.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frontends/desktop/font_set.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// The font is read from its file where FreeType asks: a file cut short under the game makes the
// glyphs it still needs fail to draw, never the game stop.
TEST(FontFile, AFontCutShortWhileOpenFailsItsGlyphsWithoutAFault) {
  ASSERT_EQ(TTF_Init(), 0);
  const fs::path copy = fs::temp_directory_path() / ("lexitrail-font-" + std::to_string(getpid()));
  fs::copy_file(LEXITRAIL_FONT, copy, fs::copy_options::overwrite_existing);
  {
    FontSet fonts(copy.string());
    TTF_Font* font = fonts.At(30);
    ASSERT_NE(font, nullptr);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, "PLAY", {255, 255, 255, 255});
    ASSERT_NE(drawn, nullptr);
    SDL_FreeSurface(drawn);
    fs::resize_file(copy, 1024);
    // Letters not drawn before need glyph data past the cut.
    if (SDL_Surface* more = TTF_RenderUTF8_Blended(font, "QUIZ wx", {255, 255, 255, 255}))
      SDL_FreeSurface(more);
    // A size opened after the cut is refused with the font's own error.
    EXPECT_EQ(fonts.At(31), nullptr);
  }
  fs::remove(copy);
  TTF_Quit();
}

}  // namespace
}  // namespace desktop
