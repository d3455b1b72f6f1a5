// The game's font, opened from its file and set to each size.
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
// One font serves every size: each size draws exactly what a font opened at that size alone
// draws, whatever size came before it.
TEST(FontFile, EverySizeDrawsAsAFontOpenedAtThatSize) {
  ASSERT_EQ(TTF_Init(), 0);
  const auto pixels = [](TTF_Font* font, const char* text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255});
    if (s == nullptr) return std::string();
    std::string out = std::to_string(s->w) + "x" + std::to_string(s->h) + ":";
    for (int y = 0; y < s->h; ++y)
      out.append(static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                 static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return out;
  };
  {
    FontSet shared(LEXITRAIL_FONT);
    for (const int px : {40, 18, 64, 18, 27, 40, 96}) {
      FontSet alone(LEXITRAIL_FONT);
      for (const char* text : {"LEXITRAIL", "AVATAR, TOWEL: WAVY 0123"}) {
        const std::string expected = pixels(alone.At(px), text);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(pixels(shared.At(px), text), expected) << px << " px: " << text;
      }
      EXPECT_EQ(TTF_FontLineSkip(shared.At(px)), TTF_FontLineSkip(alone.At(px))) << px;
      EXPECT_EQ(TTF_FontAscent(shared.At(px)), TTF_FontAscent(alone.At(px))) << px;
    }
  }
  TTF_Quit();
}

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
    // Another size of the same font draws what it still can.
    if (TTF_Font* other = fonts.At(31))
      if (SDL_Surface* more = TTF_RenderUTF8_Blended(other, "JOKE", {255, 255, 255, 255}))
        SDL_FreeSurface(more);
  }
  // Opened anew, the cut file is refused.
  EXPECT_EQ(FontSet(copy.string()).At(30), nullptr);
  fs::remove(copy);
  TTF_Quit();
}

}  // namespace
}  // namespace desktop
