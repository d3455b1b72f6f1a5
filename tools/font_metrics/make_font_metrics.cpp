// Writes frontends/common/font_metrics_table.cpp from the game's font: every glyph's advance
// and ink box, and the kerning, for the characters the game can show, as HarfBuzz shapes them
// (the shaper SDL_ttf draws the desktop's texts with).
//
//   make_font_metrics FONT.ttf OUT.cpp          write the table
//   make_font_metrics FONT.ttf --check OUT.cpp  exit 1, saying so, when OUT.cpp is not what
//                                               the font gives
//
// Shaping is asked for as SDL_ttf asks: left to right, no script, no language. DejaVu Sans
// keeps its kerning and ligatures under its Latin script, so shaped that way it neither kerns
// nor joins letters, and the table has no kerning. Anything the font does that a table of
// pairs cannot hold (a ligature, a contextual substitution, a mark offset) stops the tool with
// a message instead of writing a table that would lie.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "frontends/common/font_metrics.h"
#include "frontends/common/text_layout.h"

namespace {

using frontend::CharGlyph;
using frontend::FontMetrics;
using frontend::FontSize;
using frontend::GlyphMetrics;
using frontend::HintedInk;
using frontend::KernPair;

// The sizes checked against FreeType and given their hinted ink: up to a text 96 reference
// pixels tall on a screen three times the reference's height.
constexpr int kHintedUpToPx = 320;

// The characters the game can show: ASCII, Latin-1 (the accented letters of loan words in the
// meanings), the common punctuation (dashes, quotes, ellipsis), the euro sign, the minus of the
// coin float, the check mark of a daily done and the replacement character for broken UTF-8.
// Others are measured as the missing-character box. (Not the trade mark sign: hinting moves its
// ink across, which the table cannot say.)
std::vector<char32_t> WantedCharacters() {
  std::vector<char32_t> out;
  auto range = [&](char32_t from, char32_t to) {
    for (char32_t c = from; c <= to; ++c) out.push_back(c);
  };
  range(0x20, 0x7E);
  range(0xA0, 0xAC);  // not the soft hyphen, which shapers leave invisible
  range(0xAE, 0xFF);
  range(0x2010, 0x2027);
  range(0x2030, 0x203A);
  out.push_back(0x20AC);
  out.push_back(0x2212);
  out.push_back(0x2713);  // the check mark of a daily puzzle done
  out.push_back(0xFFFD);
  return out;
}

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "make_font_metrics: " << what << "\n";
  std::exit(2);
}

std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string Describe(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += (out.empty() ? "" : " ") + Hex(c);
  return out;
}

struct Shaped {
  std::vector<hb_codepoint_t> glyphs;
  std::vector<hb_glyph_position_t> positions;
};

class Shaper {
 public:
  explicit Shaper(const std::string& path) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr) Fail("cannot read " + path);
    face_ = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face_) == 0) Fail(path + " holds no font HarfBuzz can read");
    font_ = hb_font_create(face_);
    upem_ = static_cast<int>(hb_face_get_upem(face_));
    // Scale = units per em: every position comes back in the font's own units, unrounded.
    hb_font_set_scale(font_, upem_, upem_);
    buffer_ = hb_buffer_create();
  }
  ~Shaper() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(font_);
    hb_face_destroy(face_);
  }
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  int upem() const { return upem_; }
  hb_face_t* face() const { return face_; }
  hb_font_t* font() const { return font_; }

  bool Nominal(char32_t c, hb_codepoint_t* glyph) const {
    return hb_font_get_nominal_glyph(font_, c, glyph) != 0;
  }

  Shaped Shape(const std::u32string& text) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_shape(font_, buffer_, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
    Shaped out;
    for (unsigned i = 0; i < n; ++i) {
      out.glyphs.push_back(info[i].codepoint);
      out.positions.push_back(pos[i]);
    }
    return out;
  }

 private:
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  int upem_ = 0;
};

int FtFloor(FT_Pos v) {
  return static_cast<int>((v & -64) / 64);
}
int FtCeil(FT_Pos v) {
  return FtFloor(v + 63);
}

// Every glyph of the table at every size from the smallest to kHintedUpToPx, loaded as SDL_ttf
// loads it: the line's metrics, each glyph's advance and ink across must be what the layout
// computes (else the tool stops); where hinting puts its ink further past the line up or down
// than the layout says, that goes in the list returned.
std::vector<HintedInk> Hinted(const std::string& path, const FontMetrics& metrics,
                              const std::set<hb_codepoint_t>& glyphIds) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), 0, &face) != 0)
    Fail("FreeType cannot open " + path);
  const FT_Int32 load = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
  std::vector<HintedInk> out;
  for (int px = frontend::kSmallestFontPx; px <= kHintedUpToPx; ++px) {
    if (FT_Set_Char_Size(face, 0, px * 64, 0, 0) != 0) Fail("FreeType cannot size " + path);
    const FontSize size(metrics, px);
    const FT_Fixed y_scale = face->size->metrics.y_scale;
    const int ascent = FtCeil(FT_MulFix(face->ascender, y_scale));
    const int height = FtCeil(FT_MulFix(face->ascender - face->descender, y_scale));
    const int line_skip = FtCeil(FT_MulFix(face->height, y_scale));
    if (ascent != size.ascent() || height != size.height() || line_skip != size.lineSkip())
      Fail("the line metrics at " + std::to_string(px) + " px are not FreeType's");
    int k = 0;
    for (hb_codepoint_t id : glyphIds) {
      const FontSize::GlyphBox predicted = size.Glyph(static_cast<size_t>(k));
      const std::string what = "glyph " + std::to_string(id) + " at " + std::to_string(px) + " px";
      FT_Fixed advance = 0;
      if (FT_Get_Advance(face, id, load, &advance) != 0 || FT_Load_Glyph(face, id, load) != 0)
        Fail("FreeType cannot load " + what);
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      const int top = FtFloor(m.horiBearingY);
      FontSize::GlyphBox real;
      real.advance = static_cast<int>((advance + (1 << 9)) >> 10);
      real.left = FtFloor(m.horiBearingX);
      real.right = FtCeil(m.horiBearingX + m.width);
      real.above = std::max(0, top - ascent);
      real.below = std::max(0, ascent - (top - FtCeil(m.height)) - height);
      // The missing-character box stands for characters the table does not hold, which are
      // measured only roughly anyway: hinting may move its ink across by a pixel.
      if (real.advance != predicted.advance ||
          (id != 0 && (real.left != predicted.left || real.right != predicted.right)))
        Fail("the advance or ink across of " + what + " is not what the layout computes (" +
             std::to_string(real.advance) + ", " + std::to_string(real.left) + ".." +
             std::to_string(real.right) + " against " + std::to_string(predicted.advance) + ", " +
             std::to_string(predicted.left) + ".." + std::to_string(predicted.right) + ")");
      if (real.above != predicted.above || real.below != predicted.below)
        out.push_back({static_cast<uint16_t>(k), static_cast<uint16_t>(px),
                       static_cast<int8_t>(real.above), static_cast<int8_t>(real.below)});
      ++k;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  std::sort(out.begin(), out.end(), [](const HintedInk& a, const HintedInk& b) {
    return std::tie(a.glyph, a.px) < std::tie(b.glyph, b.px);
  });
  return out;
}

int16_t ReadInt16(const char* p) {
  return static_cast<int16_t>((static_cast<unsigned char>(p[0]) << 8) |
                              static_cast<unsigned char>(p[1]));
}

std::string FontName(hb_face_t* face, hb_ot_name_id_t id) {
  char buf[256];
  unsigned size = sizeof buf;
  if (hb_ot_name_get_utf8(face, id, hb_language_from_string("en", -1), &size, buf) == 0) return "?";
  return buf;
}

std::string Table(const std::string& fontPath) {
  Shaper shaper(fontPath);

  // The line metrics FreeType (and so SDL_ttf) reads: the hhea table's.
  hb_blob_t* hhea = hb_face_reference_table(shaper.face(), HB_TAG('h', 'h', 'e', 'a'));
  unsigned hhea_size = 0;
  const char* hhea_data = hb_blob_get_data(hhea, &hhea_size);
  if (hhea_size < 10) Fail(fontPath + " has no hhea table");
  const int ascender = ReadInt16(hhea_data + 4);
  const int descender = ReadInt16(hhea_data + 6);
  const int line_gap = ReadInt16(hhea_data + 8);
  hb_blob_destroy(hhea);

  std::map<char32_t, hb_codepoint_t> nominal;
  for (char32_t c : WantedCharacters()) {
    hb_codepoint_t g = 0;
    if (shaper.Nominal(c, &g) && g != 0) nominal[c] = g;
  }
  if (nominal.count(U'A') == 0 || nominal.count(U' ') == 0)
    Fail(fontPath + " does not draw the Latin letters");

  // Every glyph the table names, by HarfBuzz glyph id; 0 (the missing-character box) first.
  std::set<hb_codepoint_t> glyph_ids{0};
  for (const auto& [c, g] : nominal) glyph_ids.insert(g);
  std::map<hb_codepoint_t, int> index;
  for (hb_codepoint_t g : glyph_ids) index.emplace(g, static_cast<int>(index.size()));

  // Each pair of characters: their own two glyphs, kerned or not.
  std::map<std::pair<int, int>, int> kerning;
  for (const auto& [a, ga] : nominal)
    for (const auto& [b, gb] : nominal) {
      const std::u32string text{a, b};
      const Shaped s = shaper.Shape(text);
      if (s.glyphs != std::vector<hb_codepoint_t>{ga, gb})
        Fail("'" + Describe(text) + "' is drawn with other glyphs than its characters' " +
             "(a ligature?); the layout cannot hold that");
      for (const hb_glyph_position_t& p : s.positions)
        if (p.x_offset != 0 || p.y_offset != 0 || p.y_advance != 0)
          Fail("'" + Describe(text) + "' moves a glyph off its line; the layout cannot hold that");
      const int adjust = s.positions[0].x_advance -
                         static_cast<int>(hb_font_get_glyph_h_advance(shaper.font(), ga));
      if (adjust == 0) continue;
      const auto key = std::make_pair(index.at(ga), index.at(gb));
      const auto [it, added] = kerning.emplace(key, adjust);
      if (!added && it->second != adjust)
        Fail("the glyphs of '" + Describe(text) + "' kern by two amounts");
    }

  // The table in memory, then every size the game draws at laid against FreeType as the
  // desktop loads glyphs (light hinting): what the layout predicts must be what the renderer
  // does, and where hinting moves ink up or down past the line, the table says so.
  std::vector<GlyphMetrics> glyphs;
  for (hb_codepoint_t g : glyph_ids) {
    hb_glyph_extents_t e{};
    hb_font_get_glyph_extents(shaper.font(), g, &e);
    glyphs.push_back(
        {static_cast<int16_t>(hb_font_get_glyph_h_advance(shaper.font(), g)),
         static_cast<int16_t>(e.x_bearing), static_cast<int16_t>(e.x_bearing + e.width),
         static_cast<int16_t>(e.y_bearing + e.height), static_cast<int16_t>(e.y_bearing)});
  }
  std::vector<CharGlyph> chars;
  for (const auto& [c, g] : nominal) chars.push_back({c, static_cast<uint16_t>(index.at(g))});
  std::vector<KernPair> kerns;
  for (const auto& [key, adjust] : kerning)
    kerns.push_back({static_cast<uint16_t>(key.first), static_cast<uint16_t>(key.second),
                     static_cast<int16_t>(adjust)});
  FontMetrics metrics{shaper.upem(), ascender, descender, line_gap,     glyphs,
                      chars,         kerns,    {},        kHintedUpToPx};
  const std::vector<HintedInk> hinted = Hinted(fontPath, metrics, glyph_ids);
  metrics.hinted = hinted;
  if (!Hinted(fontPath, metrics, glyph_ids).empty())
    Fail("the hinted ink the table holds is not what FreeType gives");

  std::ostringstream out;
  out << "// Made by tools/font_metrics/make_font_metrics from " << FontName(shaper.face(), 4)
      << ",\n// " << FontName(shaper.face(), 5)
      << ". Do not edit: run the tool again (see font_metrics.h).\n"
      << "// clang-format off\n"
      << "#include \"frontends/common/font_metrics.h\"\n\n"
      << "namespace frontend {\n\nnamespace {\n\n"
      << "// advance, xMin, xMax, yMin, yMax\n"
      << "constexpr GlyphMetrics kGlyphs[] = {\n";
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const GlyphMetrics& g = glyphs[k];
    out << "    {" << g.advance << ", " << g.xMin << ", " << g.xMax << ", " << g.yMin << ", "
        << g.yMax << "},  // " << k << "\n";
  }
  out << "};\n\nconstexpr CharGlyph kChars[] = {\n";
  for (const CharGlyph& c : chars)
    out << "    {0x" << std::hex << static_cast<unsigned>(c.codepoint) << std::dec << ", "
        << c.glyph << "},\n";
  out << "};\n\n";
  // An empty array is not C++: with nothing in it a span stays empty.
  const auto rows = [&out](const char* declaration, const auto& items, const auto& print) {
    if (items.empty()) return;
    out << declaration << " = {\n";
    int on_line = 0;
    for (const auto& item : items) {
      out << (on_line == 0 ? "    " : " ");
      print(item);
      if (++on_line == 6) {
        out << "\n";
        on_line = 0;
      }
    }
    if (on_line != 0) out << "\n";
    out << "};\n\n";
  };
  rows("// left, right, adjust\nconstexpr KernPair kKerning[]", kerns, [&](const KernPair& k) {
    out << "{" << k.left << ", " << k.right << ", " << k.adjust << "},";
  });
  rows("// glyph, px, above, below\nconstexpr HintedInk kHinted[]", hinted,
       [&](const HintedInk& h) {
         out << "{" << h.glyph << ", " << h.px << ", " << int{h.above} << ", " << int{h.below}
             << "},";
       });
  out << "}  // namespace\n\n"
      << "const FontMetrics& GameFont() {\n"
      << "  static const FontMetrics font{" << shaper.upem() << ", " << ascender << ", "
      << descender << ", " << line_gap << ", kGlyphs, kChars, "
      << (kerns.empty() ? "{}" : "kKerning") << ", " << (hinted.empty() ? "{}" : "kHinted") << ", "
      << kHintedUpToPx << "};\n"
      << "  return font;\n}\n\n}  // namespace frontend\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string(argv[2]) == "--check";
  if (argc != 3 && !check) {
    std::cerr << "usage: make_font_metrics FONT.ttf [--check] OUT.cpp\n";
    return 2;
  }
  const std::string font = argv[1];
  const std::string path = argv[argc - 1];
  const std::string table = Table(font);
  if (check) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "make_font_metrics: cannot read " << path << "\n";
      return 2;
    }
    std::ostringstream have;
    have << in.rdbuf();
    if (have.str() != table) {
      std::cerr << path << " is not the table " << font
                << " gives; write it again with: " << argv[0] << " " << font << " " << path << "\n";
      return 1;
    }
    std::cout << path << " matches " << font << "\n";
    return 0;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << table;
  out.close();
  if (!out) {
    std::cerr << "make_font_metrics: cannot write " << path << "\n";
    return 2;
  }
  return 0;
}
