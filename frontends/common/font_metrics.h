// The game font's own measurements (DejaVu Sans Bold), in its design units: what each glyph
// advances, where its ink lies and how far each pair of glyphs is kerned, as the font is
// shaped for drawing (see tools/font_metrics/make_font_metrics.cpp, which writes
// font_metrics_table.cpp from the font file; a test fails when the two no longer agree). Every
// frontend lays text out from it alike, without opening the font.
#pragma once

#include <cstdint>
#include <span>

namespace frontend {

struct GlyphMetrics {
  int16_t advance = 0;         // how far the pen moves
  int16_t xMin = 0, xMax = 0;  // the ink, across, from the pen
  int16_t yMin = 0, yMax = 0;  // the ink, up from the baseline
};

// The glyph (an index into FontMetrics::glyphs) a character is drawn with.
struct CharGlyph {
  char32_t codepoint = 0;
  uint16_t glyph = 0;
};

// What the font adds to the first glyph's advance when the second follows it.
struct KernPair {
  uint16_t left = 0, right = 0;
  int16_t adjust = 0;
};

// Where, at one pixel size, hinting moves a glyph's ink further past the line's ascent (above)
// or descent (below) than its outline scaled to that size reaches: the renderer hints glyphs
// up and down (not across), so a few land a pixel higher or lower than their outline says.
struct HintedInk {
  uint16_t glyph = 0;
  uint16_t px = 0;
  int8_t above = 0, below = 0;  // whole pixels past the ascent and the descent, as hinted
};

struct FontMetrics {
  int unitsPerEm = 0;
  int ascender = 0;                      // above the baseline (positive)
  int descender = 0;                     // below it (negative)
  int lineGap = 0;                       // the font's line height is ascender - descender + lineGap
  std::span<const GlyphMetrics> glyphs;  // glyph 0 is the font's "missing character" box
  std::span<const CharGlyph> chars;      // by codepoint
  std::span<const KernPair> kerning;     // by left glyph, then right
  std::span<const HintedInk> hinted;     // by glyph, then size
  int hintedUpToPx = 0;                  // sizes past this are measured from the outlines
};

// The game's font.
const FontMetrics& GameFont();

}  // namespace frontend
