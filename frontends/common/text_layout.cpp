#include "frontends/common/text_layout.h"

#include <algorithm>
#include <cstdlib>

namespace frontend {

namespace {

// 1/64 pixel to whole pixels, down and up (FreeType's 26.6 fixed point).
int Floor64(long v) {
  return static_cast<int>((v & -64) / 64);
}
int Ceil64(long v) {
  return Floor64(v + 63);
}

// FreeType's fixed-point product of a value and a 16.16 scale, rounded half away from zero.
long MulFix(long v, long scale) {
  const long product = (std::labs(v) * scale + 0x8000) >> 16;
  return v < 0 ? -product : product;
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// The text's characters, and where each begins in its UTF-8 bytes (one more at the end). A
// byte that does not begin a well-formed sequence is one U+FFFD, as the renderer shows it.
struct Decoded {
  std::u32string chars;
  std::vector<size_t> offsets;
};

Decoded Decode(std::string_view text) {
  Decoded out;
  size_t i = 0;
  while (i < text.size()) {
    out.offsets.push_back(i);
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    size_t length = 1;
    char32_t c = b;
    char32_t least = 0;
    if (b >= 0xC0 && b < 0xE0) {
      length = 2, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b < 0xF0) {
      length = 3, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b < 0xF5) {
      length = 4, c = b & 0x07, least = 0x10000;
    } else if (b >= 0x80) {
      length = 0;  // a continuation byte or one no sequence begins with
    }
    bool ok = length != 0 && i + length <= text.size();
    for (size_t k = 1; ok && k < length; ++k) {
      ok = (byte(i + k) & 0xC0) == 0x80;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (ok && length > 1) ok = c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    out.chars.push_back(ok ? c : U'\uFFFD');
    i += ok ? length : 1;
  }
  out.offsets.push_back(text.size());
  return out;
}

// A line of the text: characters [begin, end).
struct Span {
  size_t begin, end;
};

// The lines of the text, wrapped at `width` pixels when it is positive.
std::vector<Span> Break(const std::u32string& chars, const FontSize& size, int width) {
  std::vector<Span> lines;
  size_t paragraph = 0;
  while (true) {
    size_t end = chars.find(U'\n', paragraph);
    if (end == std::u32string::npos) end = chars.size();
    size_t start = paragraph;
    do {
      size_t cut = end;
      if (width > 0) {
        const std::u32string_view rest(chars.data() + start, end - start);
        const size_t fitting = size.Fitting(rest, width);
        if (fitting < rest.size()) {
          // At least one character a line, or a glyph wider than the box never moves on.
          cut = start + std::max<size_t>(fitting, 1);
          for (size_t k = cut; k > start; --k)
            if (IsSpace(chars[k - 1])) {
              cut = k;
              break;
            }
        }
      }
      lines.push_back({start, cut});
      start = cut;
    } while (start < end);
    if (end == chars.size()) break;
    paragraph = end + 1;
    if (paragraph == chars.size()) break;  // a newline at the very end opens no line
  }
  return lines;
}

}  // namespace

FontSize::FontSize(const FontMetrics& font, int px) : font_(font), px_(px) {
  // FreeType's scale for a size of px pixels: 26.6 pixels per font unit, in 16.16.
  scale_ = ((static_cast<long>(px) * 64 << 16) + font.unitsPerEm / 2) / font.unitsPerEm;
  ascent_ = Ceil64(MulFix(font.ascender, scale_));
  height_ = Ceil64(MulFix(font.ascender - font.descender, scale_));
  line_skip_ = Ceil64(MulFix(font.ascender - font.descender + font.lineGap, scale_));
}

long FontSize::Scaled(long units) const {
  return MulFix(units, scale_);
}

size_t FontSize::GlyphOf(char32_t c) const {
  const auto it = std::lower_bound(font_.chars.begin(), font_.chars.end(), c,
                                   [](const CharGlyph& g, char32_t v) { return g.codepoint < v; });
  return it != font_.chars.end() && it->codepoint == c ? it->glyph : 0;
}

FontSize::GlyphBox FontSize::Glyph(size_t index) const {
  if (index >= font_.glyphs.size()) index = 0;
  const GlyphMetrics& g = font_.glyphs[index];
  GlyphBox box;
  // The advance as the shaper asks FreeType for it: unhinted, in 16.16 pixels, then to 26.6.
  const long advance = (static_cast<long>(g.advance) * scale_ + 32) / 64;
  box.advance = static_cast<int>((advance + (1 << 9)) >> 10);
  box.left = Floor64(Scaled(g.xMin));
  box.right = Ceil64(Scaled(g.xMax));
  const auto hinted =
      std::lower_bound(font_.hinted.begin(), font_.hinted.end(), std::make_pair(index, px_),
                       [](const HintedInk& h, const std::pair<size_t, int>& v) {
                         return std::pair<size_t, int>(h.glyph, h.px) < v;
                       });
  if (hinted != font_.hinted.end() && hinted->glyph == index && hinted->px == px_) {
    box.above = hinted->above;
    box.below = hinted->below;
  } else {
    box.above = std::max(0, Ceil64(Scaled(g.yMax)) - ascent_);
    box.below = std::max(0, ascent_ - Floor64(Scaled(g.yMin)) - height_);
  }
  return box;
}

int FontSize::Kerning(size_t left, size_t right) const {
  const auto key = std::make_pair(left, right);
  const auto it = std::lower_bound(font_.kerning.begin(), font_.kerning.end(), key,
                                   [](const KernPair& k, const std::pair<size_t, size_t>& v) {
                                     return std::pair<size_t, size_t>(k.left, k.right) < v;
                                   });
  if (it == font_.kerning.end() || it->left != left || it->right != right) return 0;
  // The shaper's scale of a font-unit adjustment, rounded down.
  const long em = (scale_ * font_.unitsPerEm + 0x8000) >> 16;
  const long mult = (em << 16) / font_.unitsPerEm;
  return static_cast<int>((it->adjust * mult + 32768) >> 16);
}

namespace {

// Walks a line glyph by glyph as the renderer places it: each glyph's pen on the 1/64 pixel,
// its ink from the whole pixel the pen is in. `reached(width)` hears the width so far after
// each glyph and says whether to go on.
template <typename Reached>
FontSize::Measure Walk(const FontSize& size, std::u32string_view line, const Reached& reached) {
  long x = 0;
  int minx = 0, maxx = 0, above = 0, below = 0;
  size_t glyph = line.empty() ? 0 : size.GlyphOf(line[0]);
  for (size_t i = 0; i < line.size(); ++i) {
    const FontSize::GlyphBox box = size.Glyph(glyph);
    const long pen = x;
    x += box.advance;
    if (i + 1 < line.size()) {
      const size_t next = size.GlyphOf(line[i + 1]);
      x += size.Kerning(glyph, next);
      glyph = next;
    }
    const int left = Floor64(pen) + box.left;
    minx = std::min(minx, left);
    maxx = std::max(maxx, Floor64(pen) + box.right);
    above = std::max(above, box.above);
    below = std::max(below, box.below);
    if (!reached(std::max(maxx, Floor64(x)) - minx)) break;
  }
  maxx = std::max(maxx, Floor64(x));
  return {maxx - minx, size.height() + above + below, -minx, above};
}

}  // namespace

FontSize::Measure FontSize::MeasureLine(std::u32string_view line) const {
  return Walk(*this, line, [](int) { return true; });
}

size_t FontSize::Fitting(std::u32string_view text, int width) const {
  size_t count = 0;
  Walk(*this, text, [&](int reached) {
    if (reached <= width) ++count;
    return reached < width;
  });
  return count;
}

std::vector<std::string> BreakLines(std::string_view text, const FontSize& size, int width) {
  const Decoded d = Decode(text);
  std::vector<std::string> out;
  for (const Span& s : Break(d.chars, size, width))
    out.emplace_back(text.substr(d.offsets[s.begin], d.offsets[s.end] - d.offsets[s.begin]));
  return out;
}

TextLayout LayoutText(std::string_view text, const PixelRect& box, int px,
                      engine::Text::Align align, bool wrap, const FontMetrics& font) {
  const Decoded d = Decode(text);
  const bool multiline = wrap || d.chars.find(U'\n') != std::u32string::npos;
  // Where a block of w x h pixels goes in the box: aligned across, centred down.
  const auto place = [&](int w, int h) {
    int x = box.x + (box.w - w) / 2;
    if (align == engine::Text::Align::Left) x = box.x;
    if (align == engine::Text::Align::Right) x = box.x + box.w - w;
    return std::make_pair(x, box.y + (box.h - h) / 2);
  };
  const auto piece = [&](const Span& s) {
    return std::string(text.substr(d.offsets[s.begin], d.offsets[s.end] - d.offsets[s.begin]));
  };
  TextLayout out;
  for (int size = std::max(px, kSmallestFontPx);;) {
    const FontSize fs(font, size);
    out.px = size;
    out.lines.clear();
    if (!multiline) {
      const FontSize::Measure m = fs.MeasureLine(d.chars);
      if (m.width > box.w && size > kSmallestFontPx) {
        size = std::max(kSmallestFontPx, std::min(size - 1, size * box.w / std::max(m.width, 1)));
        continue;
      }
      // One line stays inside its box when its capitals do; the line's gap below may not.
      out.fits = m.width <= box.w && fs.ascent() <= box.h;
      const auto [x, y] = place(m.width, m.height);
      out.lines.push_back({piece({0, d.chars.size()}),
                           {x, y, m.width, m.height},
                           x + m.penX,
                           y + m.top + fs.ascent()});
      return out;
    }
    const std::vector<Span> spans = Break(d.chars, fs, wrap ? std::max(box.w, 1) : 0);
    std::vector<FontSize::Measure> measures;
    int widest = 0, above = 0, below = fs.height();
    for (const Span& s : spans) {
      measures.push_back(
          fs.MeasureLine(std::u32string_view(d.chars).substr(s.begin, s.end - s.begin)));
      const FontSize::Measure& m = measures.back();
      widest = std::max(widest, m.width);
      above = std::max(above, m.top);
      below = std::max(below, m.height - m.top);
    }
    const int n = static_cast<int>(spans.size());
    const int block_w = wrap ? std::max(box.w, 1) : widest;
    const int block_h = std::max(above + below, fs.lineSkip()) + fs.lineSkip() * (n - 1);
    if ((block_h > box.h || block_w > box.w) && size > kSmallestFontPx) {
      size = std::max(kSmallestFontPx, size * 9 / 10);
      continue;
    }
    out.fits = block_h <= box.h && block_w <= box.w;
    const auto [x, y] = place(block_w, block_h);
    for (int i = 0; i < n; ++i) {
      const FontSize::Measure& m = measures[static_cast<size_t>(i)];
      int across = 0;
      if (align == engine::Text::Align::Center) across = block_w / 2 - m.width / 2;
      if (align == engine::Text::Align::Right) across = block_w - m.width;
      const PixelRect line{x + across, y + i * fs.lineSkip(), m.width, m.height};
      out.lines.push_back({piece(spans[static_cast<size_t>(i)]), line, line.x + m.penX,
                           line.y + m.top + fs.ascent()});
    }
    return out;
  }
}

}  // namespace frontend
