// Every text of every screen, with the longest texts each can show, in the smallest window the
// game allows and in wide, tall and usual ones: nothing is cut, the font measures each line as
// the layout does, and the window draws the layout's lines exactly where SDL_ttf's own
// wrapping and shrinking (the way the window drew texts before the layout was shared) put
// the same pixels.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/geometry.h"
#include "frontends/common/text_layout.h"
#include "frontends/desktop/font_set.h"
#include "frontends/desktop/window_limits.h"
#include "support/screen_walk.h"

namespace {

// The window's text drawing before the layout was shared: SDL_ttf wraps and measures, the text
// shrinks until its surface fits, and the surface is aligned in the box. One change: each
// paragraph is wrapped by itself, since SDL_ttf measures a paragraph's last line together with
// the newline after it (a missing-character box) and so may cut it early or add an empty line.
struct Reference {
  struct Piece {
    SDL_Surface* surface;
    int x, y;
  };
  std::vector<Piece> pieces;
  SDL_Rect at{};  // where the whole text's surface went
  int px = 0;
  bool fits = false;
  void Free() {
    for (const Piece& p : pieces) SDL_FreeSurface(p.surface);
    pieces.clear();
  }
};

int WrappedAlign(engine::Text::Align align) {
  if (align == engine::Text::Align::Left) return TTF_WRAPPED_ALIGN_LEFT;
  if (align == engine::Text::Align::Right) return TTF_WRAPPED_ALIGN_RIGHT;
  return TTF_WRAPPED_ALIGN_CENTER;
}

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos || end + 1 == text.size()) break;
    start = end + 1;
  }
  return out;
}

Reference DrawnBefore(desktop::FontSet& fonts, const std::string& text, int px,
                      const frontend::PixelRect& box, engine::Text::Align align, bool wrap) {
  const SDL_Color white{255, 255, 255, 255};
  const bool multiline = wrap || text.find('\n') != std::string::npos;
  const int smallest = frontend::kSmallestFontPx;
  Reference out;
  // Where a surface of w x h goes in the box: aligned across, centred down.
  const auto place = [&](int w, int h) {
    int x = box.x + (box.w - w) / 2;
    if (align == engine::Text::Align::Left) x = box.x;
    if (align == engine::Text::Align::Right) x = box.x + box.w - w;
    return SDL_Rect{x, box.y + (box.h - h) / 2, w, h};
  };
  for (int size = std::max(px, smallest);;) {
    TTF_Font* font = fonts.At(size);
    out.px = size;
    out.Free();
    if (!multiline) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, text.c_str(), &w, &h);
      if (w > box.w && size > smallest) {
        size = std::max(smallest, std::min(size - 1, size * box.w / std::max(w, 1)));
        continue;
      }
      out.fits = w <= box.w && TTF_FontAscent(font) <= box.h;
      out.at = place(w, h);
      out.pieces.push_back({TTF_RenderUTF8_Blended(font, text.c_str(), white), 0, 0});
      return out;
    }
    const int skip = TTF_FontLineSkip(font);
    int lines = 0, width = 0, tallest = 0;
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    for (const std::string& paragraph : Paragraphs(text)) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, paragraph.c_str(), &w, &h);
      tallest = std::max(tallest, h);
      SDL_Surface* s = paragraph.empty() ? nullptr
                                         : TTF_RenderUTF8_Blended_Wrapped(
                                               font, paragraph.c_str(), white,
                                               wrap ? static_cast<Uint32>(std::max(box.w, 1)) : 0);
      if (s != nullptr) out.pieces.push_back({s, 0, lines * skip});
      width = std::max(width, s != nullptr ? s->w : 0);
      lines += s != nullptr ? (s->h - std::max(h, skip)) / skip + 1 : 1;
    }
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
    if (wrap) width = std::max(box.w, 1);
    // Unwrapped, each paragraph is one line aligned in the widest.
    if (!wrap)
      for (Reference::Piece& p : out.pieces) {
        if (align == engine::Text::Align::Center) p.x = width / 2 - p.surface->w / 2;
        if (align == engine::Text::Align::Right) p.x = width - p.surface->w;
      }
    const int height = std::max(tallest, skip) + skip * (lines - 1);
    if ((height > box.h || width > box.w) && size > smallest) {
      size = std::max(smallest, size * 9 / 10);
      continue;
    }
    out.fits = height <= box.h && width <= box.w;
    out.at = place(width, height);
    return out;
  }
}

// The coverage of a text drawn in white, pixel by pixel, over a region of the screen.
class Coverage {
 public:
  explicit Coverage(SDL_Rect region)
      : region_(region), alpha_(static_cast<size_t>(region.w) * region.h, 0) {}
  // Adds a surface's coverage at (x, y), as SDL_ttf joins glyphs in one surface.
  void Add(SDL_Surface* s, int x, int y) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row)
      for (int col = 0; col < argb->w; ++col) {
        const int px = x + col - region_.x, py = y + row - region_.y;
        if (px < 0 || py < 0 || px >= region_.w || py >= region_.h) continue;
        const auto* line = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(row) * argb->pitch);
        alpha_[static_cast<size_t>(py) * region_.w + px] |= static_cast<Uint8>(line[col] >> 24);
      }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
  }
  // How many pixels differ from the other's.
  int Differing(const Coverage& other) const {
    int n = 0;
    for (size_t i = 0; i < alpha_.size(); ++i) n += alpha_[i] != other.alpha_[i];
    return n;
  }

 private:
  SDL_Rect region_;
  std::vector<Uint8> alpha_;
};

class TextFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }

  // One text as the frame has it, and the size its widget asks for when it has one.
  struct Case {
    std::string text;
    frontend::PixelRect box;
    engine::Text::Align align;
    bool wrap;
    int px;
    bool operator<(const Case& o) const {
      return std::tie(text, box.x, box.y, box.w, box.h, align, wrap, px) <
             std::tie(o.text, o.box.x, o.box.y, o.box.w, o.box.h, o.align, o.wrap, o.px);
    }
  };

  // Checks the frame's texts; collects each (at the sizes it may be asked for) for Compare.
  void Check(engine::Engine& engine, const adsdk::ScreenState& ads, const std::string& what) {
    SCOPED_TRACE(what);
    const frontend::Frame frame =
        frontend::BuildFrame(engine, ads, [](const std::string&) { return 0.0f; });
    std::multimap<std::string, int> asked;
    engine.ForEachObject([&](engine::Object& o) {
      if (!o.activeInHierarchy()) return;
      if (const auto* t = o.GetComponent<engine::Text>())
        asked.emplace(t->text(),
                      static_cast<int>(std::lround(t->fontSize * engine.screen().scale())));
    });
    for (const frontend::DrawCommand& c : frame.commands) {
      if (c.kind != frontend::DrawKind::Text) continue;
      EXPECT_TRUE(c.fits) << "'" << c.name << "' is cut in " << c.rect.w << "x" << c.rect.h
                          << " at " << c.fontPx << " px";
      // The banner's label stays readable in any window shape.
      if (c.name.find("simulated mobile network") != std::string::npos) {
        EXPECT_GE(c.fontPx, 11) << c.name;
      }
      // The font measures every line as the layout does.
      TTF_Font* font = fonts.At(c.fontPx);
      for (const frontend::TextLine& line : c.lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.text.c_str(), &w, &h);
        EXPECT_EQ(w, line.box.w) << "'" << line.text << "' at " << c.fontPx << " px";
        EXPECT_EQ(h, line.box.h) << "'" << line.text << "' at " << c.fontPx << " px";
      }
      std::set<int> sizes{c.fontPx};
      for (auto [it, end] = asked.equal_range(c.name); it != end; ++it) sizes.insert(it->second);
      for (int px : sizes) cases.insert({c.name, c.rect, c.align, c.wrap, px});
      // In narrower boxes, down to one narrower than any letter, with room to grow.
      for (int w : {c.rect.w * 2 / 3, c.rect.w / 2, c.rect.w / 5, 3, 1})
        cases.insert(
            {c.name, {c.rect.x, c.rect.y, std::max(w, 1), 4000}, c.align, c.wrap, c.fontPx});
    }
  }

  // Each collected text, laid out and drawn line by line, against the window's drawing before.
  void Compare() {
    for (const Case& c : cases) {
      SCOPED_TRACE("'" + c.text + "' in " + std::to_string(c.box.w) + "x" +
                   std::to_string(c.box.h) + " asked at " + std::to_string(c.px) + " px");
      const frontend::TextLayout layout =
          frontend::LayoutText(c.text, c.box, c.px, c.align, c.wrap);
      Reference before = DrawnBefore(fonts, c.text, c.px, c.box, c.align, c.wrap);
      EXPECT_EQ(layout.px, before.px);
      EXPECT_EQ(layout.fits, before.fits);
      // Compared where SDL_ttf drew: in a box narrower than a letter it cut the letters at
      // its surface's edge, where the window now lets them run past the box.
      Coverage was(before.at), now(before.at);
      for (const Reference::Piece& p : before.pieces) {
        ASSERT_NE(p.surface, nullptr);
        was.Add(p.surface, before.at.x + p.x, before.at.y + p.y);
      }
      before.Free();
      for (const frontend::TextLine& line : layout.lines) {
        if (line.text.empty()) continue;
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(fonts.At(layout.px), line.text.c_str(), {255, 255, 255, 255});
        ASSERT_NE(s, nullptr) << line.text;
        now.Add(s, line.box.x, line.box.y);
        SDL_FreeSurface(s);
      }
      EXPECT_EQ(now.Differing(was), 0);
    }
  }

  desktop::FontSet fonts{LEXITRAIL_FONT};
  std::set<Case> cases;
};

TEST_F(TextFit, NothingIsCutAndTheWindowDrawsAsBeforeInEveryWindowShape) {
  const frontend::Size min = desktop::kMinimumWindow;
  for (const frontend::Size window :
       {min, frontend::Size{3000, min.h}, frontend::Size{min.w, 3000}, frontend::Size{450, 800}}) {
    const frontend::PixelRect game = frontend::GameViewport(window);
    testing_support::WalkScreens({game.w, game.h},
                                 [this](engine::Engine& engine, const adsdk::ScreenState& ads,
                                        const std::string& what) { Check(engine, ads, what); });
  }
  EXPECT_FALSE(cases.empty());
  Compare();
}

}  // namespace

// The font goes through the bounded reader like every data file: a device named as the font is
// refused at once, not read until memory runs out.
TEST_F(TextFit, AFontThatIsADeviceIsRefusedNotRead) {
  desktop::FontSet zero("/dev/zero");
  EXPECT_EQ(zero.At(20), nullptr);
  EXPECT_STREQ(SDL_GetError(), "/dev/zero: is not a regular file (a character device)");
  EXPECT_NE(fonts.At(20), nullptr);  // the real font still opens, from its bytes
}
