// Laying texts out in their boxes: where lines break, the size a text shrinks to, where each
// line goes. A small made-up font (64 units to the em, so at 64 px a unit is a pixel) keeps
// every figure countable by hand; the game's own font then takes the longest texts of every
// screen into a box narrower than any letter.
#include "frontends/common/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/common/draw_list.h"
#include "support/screen_walk.h"

namespace {

using frontend::BreakLines;
using frontend::FontMetrics;
using frontend::FontSize;
using frontend::LayoutText;
using frontend::PixelRect;
using frontend::TextLayout;
using frontend::TextLine;
using Align = engine::Text::Align;

// advance, xMin, xMax, yMin, yMax
constexpr frontend::GlyphMetrics kGlyphs[] = {
    {30, 2, 28, 0, 40},   // 0 missing character
    {10, 1, 9, 0, 30},    // 1 a
    {10, 1, 9, 0, 44},    // 2 b: hinted 3 px above the ascent at 64 px
    {5, 0, 0, 0, 0},      // 3 space
    {6, -2, 5, -16, 40},  // 4 j: ink left of the pen
    {8, 1, 13, 0, 46},    // 5 f: ink past the advance
    {10, 1, 9, 0, 40},    // 6 e acute
    {10, 1, 9, 0, 30},    // 7 v: kerned after a
    {10, 1, 9, -20, 30},  // 8 g: ink 4 units below the descent
};
// Tab and space share glyph 3, so both advance 5 units. A character without an entry here, such as
// z, is measured as glyph 0, the 30-unit box.
constexpr frontend::CharGlyph kChars[] = {{U'\t', 3}, {U' ', 3}, {U'a', 1}, {U'b', 2}, {U'f', 5},
                                          {U'g', 8},  {U'j', 4}, {U'v', 7}, {0xE9, 6}};
// Glyph pair and shift in units: v directly after a moves 4 units left, so "av" measures 10 - 4 +
// 10 = 16 at 64 px.
constexpr frontend::KernPair kKerning[] = {{1, 7, -4}};
// Applies to glyph 2 at 64 px alone. The outline of b stops at 44, under the ascent of 48, so the
// 3 extra pixels come from this entry, and at 32 px the same letter adds nothing.
constexpr frontend::HintedInk kHinted[] = {{2, 64, 3, 0}};
// Ascent 48, descent 16, a line gap of 8: at 64 px lines 64 tall, 72 apart.
const FontMetrics kFont{64, 48, -16, 8, kGlyphs, kChars, kKerning, kHinted, 100};

// At 57 px the scale is 57/64, which leaves fractions. The line skip of 64.125 becoming 65 tells
// rounding up from rounding to the nearest. The height is rounded once from the sum: rounding
// ascent (43) and descent (14.25 to 15) apart would give 58, not 57.
TEST(FontSize, LineMetricsScaleWithTheSizeAndRoundUp) {
  const FontSize at64(kFont, 64), at57(kFont, 57);
  EXPECT_EQ(at64.ascent(), 48);
  EXPECT_EQ(at64.height(), 64);
  EXPECT_EQ(at64.lineSkip(), 72);
  EXPECT_EQ(at57.ascent(), 43);    // 42.75
  EXPECT_EQ(at57.height(), 57);    // 57
  EXPECT_EQ(at57.lineSkip(), 65);  // 64.125
}

struct MeasureCase {
  const char* what;
  std::u32string line;
  int px;
  // penX is how far the pen starts inside the line's left edge, and top is how many pixels the ink
  // rises above the ascent. Both stay 0 unless ink sticks out on that side.
  FontSize::Measure expected;  // width, height, penX, top
};

TEST(FontSize, MeasuresInkAndAdvanceOfALine) {
  // Width runs from the leftmost ink or pen start to the furthest ink or advance. "ja" is 2 + 6 +
  // 10 = 18, since j reaches 2 left of the pen. "f" alone is 13 because its ink passes its advance
  // of 8, but in "fa" the advances end at 8 + 10 = 18, beyond that ink. For "ag" the ink 4 below
  // the descent adds to the height only: 64 + 4 = 68, with top still 0.
  const MeasureCase cases[] = {
      {"advances, the last glyph's ink inside", U"aa", 64, {20, 64, 0, 0}},
      {"half the size", U"aa", 32, {10, 32, 0, 0}},
      {"a trailing space counts", U"aa ", 64, {25, 64, 0, 0}},
      {"ink left of the pen widens the line", U"ja", 64, {18, 64, 2, 0}},
      {"ink past the last advance", U"f", 64, {13, 64, 0, 0}},
      {"ink past an inner advance is covered", U"fa", 64, {18, 64, 0, 0}},
      {"kerned pair", U"av", 64, {16, 64, 0, 0}},
      {"hinted ink above the ascent", U"ab", 64, {20, 67, 0, 3}},
      {"no hinting entry at this size", U"ab", 32, {10, 32, 0, 0}},
      {"ink below the descent", U"ag", 64, {20, 68, 0, 0}},
      {"a missing character is the box", U"z", 64, {30, 64, 0, 0}},
      {"empty", U"", 64, {0, 64, 0, 0}},
  };
  for (const MeasureCase& c : cases) {
    const FontSize::Measure m = FontSize(kFont, c.px).MeasureLine(c.line);
    EXPECT_EQ(m.width, c.expected.width) << c.what;
    EXPECT_EQ(m.height, c.expected.height) << c.what;
    EXPECT_EQ(m.penX, c.expected.penX) << c.what;
    EXPECT_EQ(m.top, c.expected.top) << c.what;
  }
}

struct BreakCase {
  const char* what;
  std::string text;
  // In pixels; 0 turns wrapping off, so only newlines break the text.
  int width;
  std::vector<std::string> lines;
};

// With a at 10 and a space at 5, "aa aa " is exactly 50 and stays together in a box of 50. At 49
// the second space no longer fits, so the cut goes back to the first space and gives "aa " and "aa
// aa". The space stays at the end of the line it closes, so no character is lost except newlines.
// A line takes at least one character even when that is too wide, or a narrow box would never use
// up the text.
TEST(BreakLines, CutsAfterTheLastSpaceThatFitsAndNeverLessThanACharacter) {
  const BreakCase cases[] = {
      {"fits whole", "aa aa", 45, {"aa aa"}},
      {"a line exactly as wide as the box, its space included", "aa aa aa", 50, {"aa aa ", "aa"}},
      {"the space after a word counts, so the word moves on", "aa aa aa", 49, {"aa ", "aa aa"}},
      {"a word wider than the box is cut where it stops fitting",
       "aaaaaaa",
       35,
       {"aaa", "aaa", "a"}},
      {"a character reaching the edge exactly still fits", "aaaaaaa", 30, {"aaa", "aaa", "a"}},
      {"one short of it does not", "aaaaaaa", 29, {"aa", "aa", "aa", "a"}},
      {"a box narrower than any letter: one a line", "ab", 1, {"a", "b"}},
      {"a space alone on a line in such a box", " a", 1, {" ", "a"}},
      {"a tab is a place to cut too", "a\taaa", 30, {"a\t", "aaa"}},
      {"no wrapping: only newlines break", "aa aa aa", 0, {"aa aa aa"}},
      {"newlines", "a\nb", 0, {"a", "b"}},
      {"a newline at the end opens no line", "a\n", 0, {"a"}},
      {"an empty line between paragraphs", "a\n\nb", 0, {"a", "", "b"}},
      {"a newline alone", "\n", 0, {""}},
      {"each paragraph wrapped by itself", "aa aa\naa", 30, {"aa ", "aa", "aa"}},
      {"multi-byte characters stay whole", "\xc3\xa9\xc3\xa9", 10, {"\xc3\xa9", "\xc3\xa9"}},
      {"a stray byte is one (missing) character",
       "a\xff"
       "a",
       10,
       {"a", "\xff", "a"}},
      {"a sequence broken off keeps the character after it",
       "\xc3"
       "a",
       10,
       {"\xc3", "a"}},
      {"a missing character measures as its box", "zz", 50, {"z", "z"}},
  };
  // At 64 px a unit is a pixel, so the box widths in the cases compare directly with the sums of
  // advances.
  const FontSize size(kFont, 64);
  for (const BreakCase& c : cases) EXPECT_EQ(BreakLines(c.text, size, c.width), c.lines) << c.what;
}

struct LayoutCase {
  const char* what;
  std::string text;
  PixelRect box;
  // The size asked for; expectedPx is the size the layout settles on, which may be smaller, or
  // larger when the request is under the minimum of 8.
  int px;
  Align align;
  bool wrap;
  int expectedPx;
  bool fits;
  // Each line holds its text, its rectangle, the pen's x and the baseline's y.
  std::vector<TextLine> lines;
};

// A single line is centred by its own height: (100 - 64) / 2 puts it at 218 and the baseline 48
// lower, at 266. Several lines, or wrapped text, are centred as a block of line count times line
// skip, so two lines in a height of 200 start at (200 - 144) / 2 = 28.
TEST(LayoutText, SizesAndPlacesEachLine) {
  const PixelRect box{100, 200, 60, 100};
  // A single line too wide goes straight to the proportional size, 64 * 30 / 40 = 48. Lines too
  // tall step down by tenths: 64, 57, 51 and 45, where two skips of 51 make 102 and fit in 110,
  // while 51 px still needs 116. A wrapped line's closing space counts in its width, so "aa " is
  // placed as 25 wide.
  const LayoutCase cases[] = {
      {"one line, centred both ways",
       "aa",
       box,
       64,
       Align::Center,
       false,
       64,
       true,
       {{"aa", {120, 218, 20, 64}, 120, 266}}},
      {"left", "aa", box, 64, Align::Left, false, 64, true, {{"aa", {100, 218, 20, 64}, 100, 266}}},
      {"right",
       "aa",
       box,
       64,
       Align::Right,
       false,
       64,
       true,
       {{"aa", {140, 218, 20, 64}, 140, 266}}},
      {"the pen starts right of ink that reaches left of it",
       "ja",
       box,
       64,
       Align::Left,
       false,
       64,
       true,
       {{"ja", {100, 218, 18, 64}, 102, 266}}},
      {"hinted ink above the ascent moves the baseline down",
       "ab",
       box,
       64,
       Align::Left,
       false,
       64,
       true,
       {{"ab", {100, 216, 20, 67}, 100, 267}}},
      {"too wide: shrinks in proportion",
       "aaaaaaaaaa",
       {0, 0, 50, 100},
       64,
       Align::Left,
       false,
       32,
       true,
       {{"aaaaaaaaaa", {0, 34, 50, 32}, 0, 58}}},
      {"never below the smallest size, and then it is cut",
       "aaaaaaaaaa",
       {0, 0, 10, 100},
       64,
       Align::Left,
       false,
       8,
       false,
       {{"aaaaaaaaaa", {0, 46, 13, 8}, 0, 52}}},
      {"one line fits when its capitals do",
       "aa",
       {0, 0, 60, 47},
       64,
       Align::Left,
       false,
       64,
       false,
       {{"aa", {0, -8, 20, 64}, 0, 40}}},
      {"too wide: the proportional size is tried first",
       "aaaa",
       {0, 0, 30, 100},
       64,
       Align::Left,
       false,
       48,
       true,
       {{"aaaa", {0, 26, 30, 48}, 0, 62}}},
      {"newlines shrink by a tenth at a time until the lines fit",
       "aa\naa",
       {0, 0, 100, 110},
       64,
       Align::Left,
       false,
       45,
       true,
       {{"aa", {0, 4, 14, 45}, 0, 38}, {"aa", {0, 55, 14, 45}, 0, 89}}},
      {"wrapped lines centred across the box's width",
       "aa aa",
       {0, 0, 30, 200},
       64,
       Align::Center,
       true,
       64,
       true,
       {{"aa ", {3, 28, 25, 64}, 3, 76}, {"aa", {5, 100, 20, 64}, 5, 148}}},
      {"wrapped lines to the right",
       "aa aa",
       {0, 0, 30, 200},
       64,
       Align::Right,
       true,
       64,
       true,
       {{"aa ", {5, 28, 25, 64}, 5, 76}, {"aa", {10, 100, 20, 64}, 10, 148}}},
      {"wrapped, the size asked for below the smallest",
       "a",
       {0, 0, 30, 200},
       4,
       Align::Left,
       true,
       8,
       true,
       {{"a", {0, 95, 2, 8}, 0, 101}}},
  };
  for (const LayoutCase& c : cases) {
    const TextLayout layout = LayoutText(c.text, c.box, c.px, c.align, c.wrap, kFont);
    EXPECT_EQ(layout.px, c.expectedPx) << c.what;
    EXPECT_EQ(layout.fits, c.fits) << c.what;
    // Compares texts, rectangles, pen positions and baselines together, so a shift of one pixel in
    // any of them fails the case.
    EXPECT_EQ(layout.lines, c.lines) << c.what;
  }
}

// The pieces of every line, joined, are the text again, without its final newline.
std::string Joined(const TextLayout& layout) {
  std::string out;
  for (size_t k = 0; k < layout.lines.size(); ++k)
    out += (k > 0 && layout.lines[k - 1].text.empty() ? "\n" : "") + layout.lines[k].text;
  return out;
}

TEST(LayoutText, TheLongestTextsOfEveryScreenInABoxNarrowerThanAnyLetter) {
  // Counts the texts checked, so that the test cannot pass by finding none.
  size_t texts = 0;
  testing_support::WalkScreens(
      {288, 512},
      [&](engine::Engine& engine, const adsdk::ScreenState& ads, const std::string& what) {
        const frontend::Frame frame =
            frontend::BuildFrame(engine, ads, [](const std::string&) { return 0.0f; });
        for (const frontend::DrawCommand& c : frame.commands) {
          // Only wrapped texts break by width; an unwrapped one would stay on one line however
          // narrow the box.
          if (c.kind != frontend::DrawKind::Text || !c.wrap) continue;
          ++texts;
          // Keeps the text's own place and height and narrows only the width, so the width alone
          // forces a break after each character.
          const PixelRect narrow{c.rect.x, c.rect.y, 1, c.rect.h};
          const TextLayout layout = LayoutText(c.name, narrow, c.fontPx, c.align, true);
          EXPECT_FALSE(layout.fits) << what << ": " << c.name;
          // No size makes a letter fit in one pixel, so shrinking has to end at the smallest size
          // and report that the text does not fit.
          EXPECT_EQ(layout.px, frontend::kSmallestFontPx) << what << ": " << c.name;
          // One character a line (a paragraph's gap is an empty line of its own).
          std::string without_newlines;
          // Newlines are used up as breaks and appear in no line, so they are taken out before
          // comparing.
          for (char ch : c.name)
            if (ch != '\n') without_newlines += ch;
          std::string joined;
          for (const TextLine& line : layout.lines) {
            // Counts bytes, so it relies on the screens' wrapped texts having one byte per
            // character; a two-byte letter stays whole and would fail here. Zero is allowed for
            // the empty line between paragraphs.
            EXPECT_LE(line.text.size(), 1u) << what << ": " << c.name;
            joined += line.text;
          }
          // Spaces must come back too, each on a line of its own.
          EXPECT_EQ(joined, without_newlines) << what;
        }
      });
  EXPECT_GT(texts, 0u);
}

TEST(LayoutText, TheGameFontMeasuresItsOwnLetters) {
  // Figures the desktop's renderer gives for DejaVu Sans Bold (checked against it in
  // tests/desktop): a line is as wide as its advances, rounded where the glyphs land.
  const FontSize at40(frontend::GameFont(), 40);
  EXPECT_EQ(at40.ascent(), 38);
  EXPECT_EQ(at40.height(), 47);
  // Equal to the height, so at this size the font adds no gap between lines, unlike the made-up
  // font.
  EXPECT_EQ(at40.lineSkip(), 47);
  EXPECT_EQ(at40.MeasureLine(U"PLAY").width, 115);
  const TextLayout layout = LayoutText("NO WEB BROWSER TO OPEN THE STORE PAGE", {0, 0, 300, 300},
                                       40, Align::Center, true);
  // Five lines of 47 take 235 of the 300 pixels, so the text keeps the size asked for.
  EXPECT_EQ(layout.px, 40);
  ASSERT_EQ(layout.lines.size(), 5u);
  // The text has no newline, so the lines joined must give it back exactly, with the space at each
  // cut kept.
  EXPECT_EQ(Joined(layout), "NO WEB BROWSER TO OPEN THE STORE PAGE");
}

}  // namespace
