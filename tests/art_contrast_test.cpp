// Checks on the hand-made sprites: board letters stay readable on every cell skin, the three
// cell states differ by more than hue, the marks a player must see (the trail's lines, picked
// cells, hint marks, the keyboard's cursor and focus) stand out 3:1 on what they lie on, and
// every sprite the game loads is there and uses only what SDL2_image's SVG rasteriser draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int r, g, b;
};

// Letter colours of the board cells: white on idle and hinted cells, black on selected ones.
constexpr Rgb kWhiteLetter{255, 255, 255};
constexpr Rgb kBlackLetter{0, 0, 0};

const std::string kSprites = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/sprites/";

double Channel(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) {
  return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Rgb ParseHex(const std::string& where, const std::string& text) {
  static const std::regex six("#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})");
  static const std::regex three("#([0-9a-fA-F])([0-9a-fA-F])([0-9a-fA-F])");
  std::smatch m;
  auto hex = [](const std::string& s) { return std::stoi(s, nullptr, 16); };
  if (std::regex_match(text, m, six)) return {hex(m[1]), hex(m[2]), hex(m[3])};
  if (std::regex_match(text, m, three)) return {hex(m[1]) * 17, hex(m[2]) * 17, hex(m[3]) * 17};
  throw std::runtime_error(where + ": colour '" + text + "' is not #rgb or #rrggbb");
}

// The opening tag of the element with the given id, or "" when there is none.
std::string TagWithId(const std::string& svg, const std::string& id) {
  const size_t at = svg.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "";
  const size_t open = svg.rfind('<', at), close = svg.find('>', at);
  return svg.substr(open, close - open + 1);
}

std::string Attribute(const std::string& tag, const std::string& name) {
  const std::regex attr("\\s" + name + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(tag, m, attr) ? m[1].str() : "";
}

// Every colour the cell's face (the element with id="face") can show: its solid fill, or every
// stop of the gradient it is filled with.
std::vector<Rgb> FaceColours(const std::string& file) {
  const std::string path = kSprites + file;
  const std::string svg = ReadFile(path);
  const std::string face = TagWithId(svg, "face");
  if (face.empty()) throw std::runtime_error(path + ": no element with id=\"face\"");
  const std::string opacity = Attribute(face, "fill-opacity");
  if (!opacity.empty() && std::stod(opacity) < 1.0)
    throw std::runtime_error(path + ": the face is see-through (fill-opacity " + opacity + ")");
  const std::string fill = Attribute(face, "fill");
  std::smatch m;
  if (!std::regex_match(fill, m, std::regex("url\\(#([\\w-]+)\\)")))
    return {ParseHex(path + " face fill", fill)};
  const std::string id = m[1].str();
  const size_t start = svg.find("id=\"" + id + "\"");
  if (start == std::string::npos)
    throw std::runtime_error(path + ": the face's gradient #" + id + " is missing");
  const size_t end = svg.find("Gradient>", start);
  const std::string body = svg.substr(start, end - start);
  std::vector<Rgb> colours;
  const std::regex stop("<stop[^>]*>");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), stop); it != std::sregex_iterator();
       ++it) {
    const std::string tag = it->str();
    const std::string stop_opacity = Attribute(tag, "stop-opacity");
    if (!stop_opacity.empty() && std::stod(stop_opacity) < 1.0)
      throw std::runtime_error(path + ": gradient #" + id + " has a see-through stop");
    colours.push_back(ParseHex(path + " gradient #" + id, Attribute(tag, "stop-color")));
  }
  if (colours.empty()) throw std::runtime_error(path + ": gradient #" + id + " has no stops");
  return colours;
}

// The lowest contrast between any colour of one face and any colour of the other.
double LeastContrast(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  double least = 21.0;
  for (Rgb x : a)
    for (Rgb y : b) least = std::min(least, Contrast(x, y));
  return least;
}

// The colour an attribute of the element with this id gives ("fill" or "stroke"), with its
// opacity (the attribute's own, "fill-opacity" or "stroke-opacity") as alpha.
struct Rgba {
  Rgb rgb;
  double alpha = 1.0;
};

Rgba PaintOf(const std::string& file, const std::string& id, const std::string& attribute) {
  const std::string path = kSprites + file;
  const std::string tag = TagWithId(ReadFile(path), id);
  if (tag.empty()) throw std::runtime_error(path + ": no element with id=\"" + id + "\"");
  const std::string value = Attribute(tag, attribute);
  const std::string opacity = Attribute(tag, attribute + "-opacity");
  return {ParseHex(path + " #" + id + " " + attribute, value),
          opacity.empty() ? 1.0 : std::stod(opacity)};
}

// A see-through colour as it shows over the ground.
Rgb Over(Rgba top, Rgb ground) {
  auto mix = [&](int a, int b) {
    return static_cast<int>(std::lround(a * top.alpha + b * (1.0 - top.alpha)));
  };
  return {mix(top.rgb.r, ground.r), mix(top.rgb.g, ground.g), mix(top.rgb.b, ground.b)};
}

Rgba SceneColour(const nlohmann::json& rgba) {
  return {{rgba.at(0).get<int>(), rgba.at(1).get<int>(), rgba.at(2).get<int>()},
          rgba.at(3).get<int>() / 255.0};
}

// The puzzle scene's draw colours: the trail's line, the solved trail's, the edge under both.
struct LineColours {
  Rgba trail, solved, edge;
};

LineColours SceneLineColours() {
  const std::string path = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes/GameScene.json";
  const nlohmann::json scene = nlohmann::json::parse(ReadFile(path));
  LineColours colours;
  bool line = false, controller = false;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      if (c.at("type") == "LineRenderer" && !line) {
        colours.trail = SceneColour(c.at("color"));
        colours.edge = SceneColour(c.at("outlineColor"));
        line = true;
      }
      if (c.at("type") == "GameScene") {
        colours.solved = SceneColour(c.at("solvedLineColor"));
        controller = true;
      }
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& o : scene.at("objects")) walk(o);
  if (!line || !controller)
    throw std::runtime_error(path + ": no line renderer or no GameScene controller found");
  return colours;
}

// A mark a player must see, drawn in one tone or two (a light ring on a dark one, a line on its
// edge), or a face whose every colour counts (a gradient), and the colours it can lie on.
struct MarkCase {
  std::string what;
  std::vector<Rgba> tones;
  std::vector<std::pair<std::string, std::vector<Rgb>>> grounds;
  bool everyTone = false;  // a face's gradient stops: the worst of them counts
};

// The ratio a mark keeps on a ground, each tone laid over it: a two-tone mark's better tone (a
// tone that sits inside another counts only against that one, so two tones must also differ),
// a face's worst colour.
double MarkRatio(const MarkCase& mark, const std::vector<Rgb>& ground) {
  double worst = 21.0;
  for (Rgb g : ground) {
    double best = 0, least = 21.0;
    for (const Rgba& tone : mark.tones) {
      best = std::max(best, Contrast(Over(tone, g), g));
      least = std::min(least, Contrast(Over(tone, g), g));
    }
    worst = std::min(worst, mark.everyTone ? least : best);
  }
  return worst;
}

std::vector<MarkCase> Marks() {
  const LineColours lines = SceneLineColours();
  const auto tray = FaceColours("board_frame.svg");
  const auto idle = FaceColours("cell_normal.svg");
  const auto picked = FaceColours("cell_selected.svg");
  const auto hinted = FaceColours("cell_hinted.svg");
  const auto solved = FaceColours("cell_solved.svg");
  const auto wrong = FaceColours("cell_wrong.svg");
  const Rgba cursorEdge = PaintOf("key_cursor.svg", "edge", "stroke");
  const Rgba cursorRing = PaintOf("key_cursor.svg", "ring", "stroke");
  const Rgba focusFill = PaintOf("key_focus.svg", "pointer", "fill");
  const Rgba focusEdge = PaintOf("key_focus.svg", "pointer", "stroke");
  auto solid = [](const std::vector<Rgb>& colours) {
    std::vector<Rgba> tones;
    for (Rgb c : colours) tones.push_back({c});
    return tones;
  };
  return {
      {"trail line", {lines.trail, lines.edge}, {{"picked cell", picked}, {"board", tray}}},
      {"solved trail line", {lines.solved, lines.edge}, {{"solved cell", solved}, {"board", tray}}},
      {"picked cell",
       solid(picked),
       {{"board", tray}, {"idle cell", idle}, {"hinted cell", hinted}},
       true},
      {"hint mark", {PaintOf("cell_hinted.svg", "hint-ring", "stroke")}, {{"hinted cell", hinted}}},
      {"keyboard cursor",
       {cursorEdge, cursorRing},
       {{"idle cell", idle},
        {"picked cell", picked},
        {"hinted cell", hinted},
        {"solved cell", solved},
        {"wrong cell", wrong},
        {"board", tray}}},
      {"keyboard focus",
       {focusFill, focusEdge},
       {{"panel", FaceColours("panel.svg")}, {"home screen", FaceColours("bg_home.svg")}}},
  };
}

TEST(ArtContrast, MarksStandOutThreeToOneOnWhatTheyLieOn) {
  for (const MarkCase& mark : Marks()) {
    SCOPED_TRACE(mark.what);
    // Two tones work together only when they differ from each other as much.
    if (!mark.everyTone && mark.tones.size() == 2) {
      EXPECT_GE(Contrast(mark.tones[0].rgb, mark.tones[1].rgb), 3.0) << "the two tones";
    }
    for (const auto& [name, ground] : mark.grounds) {
      const double ratio = MarkRatio(mark, ground);
      // The figures the developer notes quote: ctest -R ArtContrast --output-on-failure -V
      std::printf("contrast: %s on %s: %.2f\n", mark.what.c_str(), name.c_str(), ratio);
      EXPECT_GE(ratio, 3.0) << "on " << name;
    }
  }
}

TEST(ArtContrast, ATwoToneMarkIsJudgedByItsBetterTone) {
  // A white ring on a dark one reads on a dark cell by the white and on a light cell by the dark;
  // one light tone alone does not read on a light cell.
  const MarkCase twoTone{"ring", {{{255, 255, 255}}, {{0, 0, 0}}}, {}};
  const MarkCase lightOnly{"ring", {{{255, 255, 255}}}, {}};
  const std::vector<Rgb> light = {{255, 215, 110}};
  const std::vector<Rgb> dark = {{37, 46, 80}};
  EXPECT_GE(MarkRatio(twoTone, light), 12.0);
  EXPECT_GE(MarkRatio(twoTone, dark), 12.0);
  EXPECT_LT(MarkRatio(lightOnly, light), 1.5);
  // A see-through tone counts as it shows: half-white on black is mid-grey.
  const MarkCase halfWhite{"line", {{{255, 255, 255}, 0.5}}, {}};
  EXPECT_NEAR(MarkRatio(halfWhite, {{0, 0, 0}}), Contrast({128, 128, 128}, {0, 0, 0}), 0.01);
}

TEST(ArtContrast, ButtonLabelsReadOnTheirButtons) {
  struct Case {
    const char* file;
    Rgb label;
  };
  // Labels on the amber primary buttons (TRY, OK, NEXT) are dark brown, on the violet ones white.
  const std::vector<Case> cases = {{"btn_primary.svg", {0x2b, 0x1a, 0x00}},
                                   {"btn_secondary.svg", kWhiteLetter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (Rgb face : FaceColours(c.file)) {
      std::printf("contrast: label on %s: %.2f\n", c.file, Contrast(face, c.label));
      EXPECT_GE(Contrast(face, c.label), 4.5);
    }
  }
}

TEST(ArtContrast, FormulaGivesKnownRatios) {
  struct Case {
    Rgb a, b;
    double ratio;
  };
  const std::vector<Case> cases = {
      {{255, 255, 255}, {0, 0, 0}, 21.0},        // the largest ratio there is
      {{119, 119, 119}, {255, 255, 255}, 4.48},  // the classic grey that just misses 4.5
      {{0, 0, 255}, {255, 255, 255}, 8.59},      // blue weighs little in luminance
      {{40, 80, 120}, {40, 80, 120}, 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Contrast(c.a, c.b), c.ratio, 0.01);
}

TEST(ArtContrast, LettersReadOnEveryPartOfEachCellFace) {
  struct Case {
    const char* file;
    Rgb letter;
  };
  const std::vector<Case> cases = {
      {"cell_normal.svg", kWhiteLetter},   {"cell_hinted.svg", kWhiteLetter},
      {"cell_selected.svg", kBlackLetter}, {"cell_solved.svg", kBlackLetter},
      {"cell_wrong.svg", kWhiteLetter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    double least = 21.0;
    for (Rgb face : FaceColours(c.file)) {
      least = std::min(least, Contrast(face, c.letter));
      EXPECT_GE(Contrast(face, c.letter), 4.5)
          << "face colour " << face.r << "," << face.g << "," << face.b;
    }
    std::printf("contrast: letter on %s: %.2f\n", c.file, least);
  }
}

TEST(ArtContrast, CellStatesDifferByMoreThanHue) {
  const auto normal = FaceColours("cell_normal.svg");
  const auto hinted = FaceColours("cell_hinted.svg");
  const auto selected = FaceColours("cell_selected.svg");
  // The trail must stand out by lightness alone, for players who cannot tell the hues apart.
  EXPECT_GE(LeastContrast(selected, normal), 3.0);
  EXPECT_GE(LeastContrast(selected, hinted), 3.0);

  const auto has_mark = [](const char* file) {
    return !TagWithId(ReadFile(kSprites + file), "hint-mark").empty();
  };
  const bool hint_marked = has_mark("cell_hinted.svg");
  EXPECT_TRUE(hint_marked || LeastContrast(hinted, normal) >= 1.5)
      << "a hinted cell needs its marker or a clearly different lightness";
  // A marker on every skin would set nothing apart.
  EXPECT_FALSE(has_mark("cell_normal.svg"));
  EXPECT_FALSE(has_mark("cell_selected.svg"));
}

TEST(ArtContrast, AnswerSkinsCarryTheirOwnMark) {
  // A right trail is as light as a dragged one and a wrong one as dark as an idle cell, so each
  // carries a mark of its own shape: the look must not rest on hue alone.
  struct Case {
    const char* file;
    const char* mark;
  };
  const std::vector<Case> cases = {{"cell_solved.svg", "solved-mark"},
                                   {"cell_wrong.svg", "wrong-mark"}};
  const std::vector<std::string> skins = {"cell_normal.svg", "cell_selected.svg", "cell_hinted.svg",
                                          "cell_solved.svg", "cell_wrong.svg"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (const std::string& skin : skins)
      EXPECT_EQ(!TagWithId(ReadFile(kSprites + skin), c.mark).empty(), skin == c.file) << skin;
  }
  // The wrong look stands apart from the dragged trail it replaces by lightness as well.
  EXPECT_GE(LeastContrast(FaceColours("cell_wrong.svg"), FaceColours("cell_selected.svg")), 3.0);
}

TEST(ArtSprites, EveryLoadedSpriteIsPresentAndDrawable) {
  const std::vector<std::string> names = {
      "bg_title",      "bg_home",       "bg_game",         "logo",           "board_frame",
      "cell_normal",   "cell_selected", "cell_hinted",     "cell_solved",    "cell_wrong",
      "btn_primary",   "btn_secondary", "icon_sound_on",   "icon_sound_off", "btn_round",
      "icon_settings", "icon_hint",     "icon_close",      "icon_coin",      "icon_home",
      "icon_rate",     "icon_next",     "icon_reset",      "icon_help",      "icon_video",
      "panel",         "app_icon",      "icon_day_before", "icon_day_after", "icon_tap",
      "icon_motion"};
  // Things nanosvg does not draw (or that would bring text in): a sprite using them renders wrong.
  const std::vector<std::string> unsupported = {"<text",   "<filter", "<mask",     "<style",
                                                "<use",    "<image",  "<pattern",  "<clipPath",
                                                "filter=", "mask=",   "clip-path="};
  for (const std::string& name : names) {
    const std::string path = kSprites + name + ".svg";
    SCOPED_TRACE(path);
    const std::string svg = ReadFile(path);
    const size_t open = svg.find("<svg");
    ASSERT_NE(open, std::string::npos) << "no <svg> element";
    const std::string root = svg.substr(open, svg.find('>', open) - open + 1);
    EXPECT_FALSE(Attribute(root, "viewBox").empty());
    EXPECT_FALSE(Attribute(root, "width").empty());
    EXPECT_FALSE(Attribute(root, "height").empty());
    for (const std::string& bad : unsupported)
      EXPECT_EQ(svg.find(bad), std::string::npos) << "uses " << bad;
  }

  // The desktop entry's icon: a PNG whose header says 256 x 256.
  const std::string png = ReadFile(kSprites + "app_icon.png");
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 256u);
  EXPECT_EQ(be32(20), 256u);
}

}  // namespace
