// Laying a text out in its box, once for every frontend: the size it is drawn at (shrunk from
// the size asked for until it fits, never below kSmallestFontPx), where its lines break and
// where each line goes. Measured from the game font's own metrics (font_metrics.h) with the
// rounding of the desktop's renderer (FreeType sizes, glyphs on whole pixels), so the window
// draws exactly these lines where its own measure would put them, and the browser draws the
// same lines.
//
// The rules:
// - A text on one line (no wrapping, no newline) shrinks in proportion to how far it runs
//   past its box, a pixel size at least each time.
// - A wrapped text, or one with newlines, shrinks by a tenth at a time until its lines fit the
//   box's height (and, unwrapped, its width).
// - A newline always ends a line; a newline at the very end adds no empty line.
// - Wrapping takes as many characters as fit the box's width, a space after the last of them
//   counted, then cuts after the last space or tab among them; a word with no space before it
//   that is wider than the box is cut where it stops fitting. Every line holds at least one
//   character, however narrow the box.
// - A line keeps the space it was cut after, and is aligned with it (as the window always has).
// - The block of lines is centred down the box and aligned across it (left, centre, right).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets.h"
#include "frontends/common/font_metrics.h"
#include "frontends/common/geometry.h"

namespace frontend {

// Texts shrink to fit their box, but never below this size in pixels.
inline constexpr int kSmallestFontPx = 8;

struct TextLine {
  std::string text;  // the piece of the text on this line (UTF-8)
  PixelRect box;     // where the line's pixels go: its ink and advance across, a line down
  int penX = 0;      // where the first glyph's pen starts (box.x, or right of it for ink that
                     // reaches left of the pen)
  int baseline = 0;  // where the glyphs stand
  bool operator==(const TextLine&) const = default;
};

struct TextLayout {
  int px = 0;  // the size the text is drawn at
  std::vector<TextLine> lines;
  bool fits = false;  // false: even at the smallest size it runs past its box
};

// The text (UTF-8) laid out in the box at `px` or the largest size below it that fits.
TextLayout LayoutText(std::string_view text, const PixelRect& box, int px,
                      engine::Text::Align align, bool wrap, const FontMetrics& font = GameFont());

// One size of a font, in whole pixels, and how its lines measure.
class FontSize {
 public:
  FontSize(const FontMetrics& font, int px);

  int px() const { return px_; }
  int ascent() const { return ascent_; }       // from a line's top to its baseline
  int height() const { return height_; }       // a line's height
  int lineSkip() const { return line_skip_; }  // from one line's top to the next's

  struct Measure {
    int width = 0;   // pixels across the line's ink and advance
    int height = 0;  // pixels down: the line's height, or more for ink above or below it
    int penX = 0;    // the pen's start right of the line's left edge
    int top = 0;     // the ascent's top below the line's top edge (ink above the ascent)
  };
  // One line of text (no newline in it).
  Measure MeasureLine(std::u32string_view line) const;
  // How many characters from the start of `text` fit in `width` pixels: each counts when the
  // line up to and including it measures no more than `width`; counting stops at the first
  // that reaches `width`.
  size_t Fitting(std::u32string_view text, int width) const;

  // A glyph (an index into the font's glyphs) as the renderer places it at this size.
  struct GlyphBox {
    int advance = 0;           // 1/64 pixel
    int left = 0, right = 0;   // the ink across, whole pixels from the pen's pixel
    int above = 0, below = 0;  // whole pixels of ink past the ascent and past the descent
  };
  GlyphBox Glyph(size_t index) const;
  size_t GlyphOf(char32_t c) const;
  // What the font adds to the left glyph's advance before the right one, in 1/64 pixel.
  int Kerning(size_t left, size_t right) const;

 private:
  // Scaled from font units to 1/64 pixel the way FreeType scales outlines.
  long Scaled(long units) const;

  const FontMetrics& font_;
  int px_;
  long scale_;  // FreeType's 16.16 scale from font units to 1/64 pixel
  int ascent_, height_, line_skip_;
};

// The text's lines (pieces of it, UTF-8) at a size: wrapped at `width` pixels when it is
// positive, else only at newlines.
std::vector<std::string> BreakLines(std::string_view text, const FontSize& size, int width);

}  // namespace frontend
