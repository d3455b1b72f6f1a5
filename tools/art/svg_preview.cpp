// Art preview tool: rasterises the game's SVG sprites with SDL2_image (the same nanosvg
// rasteriser the game uses), checks text contrast on the rendered pixels, and composes mock-up
// screens so the sprites can be judged together with real DejaVu Sans Bold labels.
//
//   svg_preview render   <sprites_dir> <out_dir>           every *.svg -> <out_dir>/<name>.png
//   svg_preview png      <svg> <png> <size>                one sprite at size x size pixels
//   svg_preview contrast <sprites_dir> <checks_file>       exit 1 when a check is below 4.5:1
//   svg_preview mockup   <sprites_dir> <out_dir> <font>    title, home, game and panel screens
//
// The mock-up layout is only a guess at the scene data, good enough to judge the look.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Colour with straight alpha: r, g and b are not multiplied by a.
struct Rgba {
  Uint8 r, g, b, a;
};

// Ends the process with status 2, so a broken input stays distinct from status 1, which the
// contrast check returns for a low ratio. Callers need no error path after it.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "svg_preview: %s\n", message.c_str());
  std::exit(2);
}

// Rasterises an SVG; size 0 keeps the width and height written in the file.
SDL_Surface* LoadSvg(const std::string& path, int width = 0, int height = 0) {
  // The caller owns the returned surface and must free it. Only width is tested to choose between
  // the sized and the natural load, so height counts only when width is above 0.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) Fail(path + ": cannot open: " + SDL_GetError());
  SDL_Surface* raw =
      width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadTyped_RW(rw, 0, "SVG");
  // Neither loader closes the stream (the 0 passed to IMG_LoadTyped_RW says so), so it is closed
  // here once for both, before the result is tested.
  SDL_RWclose(rw);
  if (raw == nullptr) Fail(path + ": not rendered: " + IMG_GetError());
  // PixelAt and BlendPixel read pixels as 32-bit ARGB words with fixed shifts, so each sprite is
  // brought to that format whatever the loader produced.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (argb == nullptr) Fail(path + ": " + SDL_GetError());
  return argb;
}

// Same ARGB8888 format as LoadSvg gives, which the stretch in DrawSprite and the shifts in
// BlendPixel depend on. The caller frees it.
SDL_Surface* NewCanvas(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) Fail(SDL_GetError());
  return s;
}

// The pitch is in bytes, so a quarter of it is the row stride in pixels, which may exceed the
// width. There is no bounds test here: x and y must lie inside the surface.
Rgba PixelAt(const SDL_Surface* s, int x, int y) {
  const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
}

// Mixes c into one pixel, weighted by its alpha times coverage (0 to 1). Points off the surface
// are dropped, which lets DrawLine walk a box that sticks out of the canvas.
void BlendPixel(SDL_Surface* s, int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  Uint32& p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  const float a = coverage * c.a / 255.0f;
  // With a between 0 and 1 the result stays between dst and src, so it fits in 8 bits. Red 255
  // under kBackdrop (red 6, alpha 170) gives 255 - 249 * 0.667, about 89.
  auto mix = [a](int dst, int src) { return Uint32(std::lround(dst + (src - dst) * a)); };
  const Uint32 r = mix((p >> 16) & 255, c.r), g = mix((p >> 8) & 255, c.g), b = mix(p & 255, c.b);
  // Alpha adds up and stops at 255, so an opaque canvas stays opaque.
  const Uint32 alpha = std::min<Uint32>(255, Uint32(std::lround(((p >> 24) & 255) + 255 * a)));
  p = (alpha << 24) | (r << 16) | (g << 8) | b;
}

// Coverage is 1 everywhere, so the alpha of c alone sets how dark the picture gets.
void Dim(SDL_Surface* s, Rgba c) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) BlendPixel(s, x, y, c, 1.0f);
}

// Draws an SVG stretched to a rectangle, the way the game's renderer draws sprites.
void DrawSprite(SDL_Surface* canvas, const std::string& dir, const std::string& name, int x, int y,
                int w, int h) {
  // The sized SVG loader keeps the drawing's proportions, so the result can be smaller than w x h
  // on one side. The stretch below fills the whole rectangle.
  SDL_Surface* fitted = LoadSvg(dir + "/" + name + ".svg", w, h);
  SDL_Surface* exact = NewCanvas(w, h);
  // The stretch overwrites its target instead of blending, so it goes into a surface of its own;
  // the blit that follows then blends that onto the canvas with the sprite's alpha.
  if (SDL_SoftStretchLinear(fitted, nullptr, exact, nullptr) != 0) Fail(SDL_GetError());
  SDL_SetSurfaceBlendMode(exact, SDL_BLENDMODE_BLEND);
  SDL_Rect dst{x, y, w, h};
  SDL_BlitSurface(exact, nullptr, canvas, &dst);
  SDL_FreeSurface(exact);
  SDL_FreeSurface(fitted);
}

// Opens the font file once per point size and keeps each handle until destruction, which must come
// before TTF_Quit. Pass it by reference: a copy would hold the same handles and close them again.
class Fonts {
 public:
  explicit Fonts(std::string path) : path_(std::move(path)) {}
  ~Fonts() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  }
  // The returned font still belongs to this object; callers must not close it.
  TTF_Font* At(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (f == nullptr) Fail(path_ + ": " + TTF_GetError());
    fonts_[size] = f;
    return f;
  }

 private:
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
};

// Draws one line of text centred on (cx, cy).
void DrawText(SDL_Surface* canvas, Fonts& fonts, const std::string& text, int size, Rgba c, int cx,
              int cy) {
  SDL_Surface* t = TTF_RenderUTF8_Blended(fonts.At(size), text.c_str(), {c.r, c.g, c.b, c.a});
  if (t == nullptr) Fail(TTF_GetError());
  // Half sizes are whole numbers, so an odd width puts the extra pixel on the right: 101 wide
  // starts 50 left of cx.
  SDL_Rect dst{cx - t->w / 2, cy - t->h / 2, t->w, t->h};
  SDL_BlitSurface(t, nullptr, canvas, &dst);
  SDL_FreeSurface(t);
}

// A thick line with round ends, like the game's selection lines.
void DrawLine(SDL_Surface* s, float x0, float y0, float x1, float y1, float width, Rgba c) {
  const float r = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  // The box reaches r + 1 past the end points, enough for the half pixel of soft edge outside the
  // radius.
  const int minx = int(std::min(x0, x1) - r - 1), maxx = int(std::max(x0, x1) + r + 1);
  const int miny = int(std::min(y0, y1) - r - 1), maxy = int(std::max(y0, y1) + r + 1);
  for (int y = miny; y <= maxy; ++y)
    for (int x = minx; x <= maxx; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // t is the nearest point's place along the segment, held to 0..1 so that pixels beyond an
      // end measure to that end. When both ends coincide, t is 0 and a round dot is drawn, with no
      // division by zero.
      const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
      const float d = std::hypot(px - t * dx, py - t * dy);
      // The edge fades over one pixel. For width 22 (r = 11), a distance of 10.5 is fully covered,
      // 11 is half covered and 11.5 is not covered.
      const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      if (cover > 0) BlendPixel(s, x, y, c, cover);
    }
}

void Save(SDL_Surface* s, const std::string& path) {
  if (IMG_SavePNG(s, path.c_str()) != 0) Fail(path + ": " + IMG_GetError());
  std::printf("wrote %s (%dx%d)\n", path.c_str(), s->w, s->h);
}

// Undoes the sRGB curve, because luminance has to be summed in linear light. Values up to 10 take
// the straight part (10/255 = 0.039), 11 and above the power part.
double Channel(Uint8 v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored, so the result
// describes what is seen only for opaque pixels.
double Luminance(Rgba c) {
  return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

// The order of the arguments does not matter. The ratio runs from 1 for equal luminances to 1.05 /
// 0.05 = 21 for black against white.
double Contrast(double la, double lb) {
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int RenderAll(const std::string& dir, const std::string& out) {
  fs::create_directories(out);
  std::vector<fs::path> svgs;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".svg") svgs.push_back(e.path());
  // Directory iteration has no defined order; sorting keeps the printed list the same from run to
  // run.
  std::sort(svgs.begin(), svgs.end());
  for (const auto& p : svgs) {
    SDL_Surface* s = LoadSvg(p.string());
    Save(s, out + "/" + p.stem().string() + ".png");
    SDL_FreeSurface(s);
  }
  return 0;
}

// Each line of the checks file: sprite x0 y0 x1 y1 R G B label. The region is given in
// fractions of the sprite; every pixel in it must be opaque and reach 4.5:1 against the colour.
int CheckContrast(const std::string& dir, const std::string& checks) {
  std::ifstream in(checks);
  if (!in) Fail(checks + ": cannot open");
  std::string line;
  int line_no = 0, failures = 0;
  while (std::getline(in, line)) {
    // Counted before comments and blank lines are skipped, so the number in an error message
    // matches the file.
    ++line_no;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string sprite, label;
    double x0, y0, x1, y1;
    int r, g, b;
    // The label is the rest of the line and is required: a line that ends right after B is
    // rejected. It keeps its leading space, which separates it from the colour in the report.
    if (!(fields >> sprite >> x0 >> y0 >> x1 >> y1 >> r >> g >> b) || !std::getline(fields, label))
      Fail(checks + ":" + std::to_string(line_no) +
           ": expected 'sprite x0 y0 x1 y1 R G B label', got '" + line + "'");
    SDL_Surface* s = LoadSvg(dir + "/" + sprite + ".svg");
    const double lt = Luminance({Uint8(r), Uint8(g), Uint8(b), 255});
    // 21 is the highest ratio possible, so any pixel can only lower it or leave it.
    double worst = 21.0;
    int transparent = 0;
    // Fractions are cut to whole pixels and the end is exclusive: 0.25 to 0.75 of a 200 pixel side
    // covers 50 to 149, and 0 to 1 covers the whole side.
    for (int y = int(y0 * s->h); y < int(y1 * s->h); ++y)
      for (int x = int(x0 * s->w); x < int(x1 * s->w); ++x) {
        const Rgba p = PixelAt(s, x, y);
        // Whatever lies behind a see-through pixel would change its colour on screen, so its ratio
        // proves nothing and the region fails even when worst is high enough.
        if (p.a != 255) ++transparent;
        worst = std::min(worst, Contrast(lt, Luminance(p)));
      }
    const bool ok = worst >= 4.5 && transparent == 0;
    failures += ok ? 0 : 1;
    std::printf("%-4s %-14s (%3d,%3d,%3d)%-28s worst %5.2f:1%s\n", ok ? "ok" : "LOW",
                sprite.c_str(), r, g, b, label.c_str(), worst,
                transparent ? "  (region not opaque)" : "");
    SDL_FreeSurface(s);
  }
  std::printf("%d contrast check(s) below 4.5:1\n", failures);
  // A low ratio does not stop the loop, so one run reports every check before this status is
  // returned.
  return failures == 0 ? 0 : 1;
}

// Text colours recommended in assets/sprites/README.md.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kCaption{255, 214, 112, 255};
constexpr Rgba kPrompt{200, 208, 255, 255};
constexpr Rgba kLetterOnSelected{0, 0, 0, 255};
constexpr Rgba kPrimaryLabel{43, 26, 0, 255};
constexpr Rgba kPanelTitle{52, 34, 140, 255};
constexpr Rgba kPanelBody{48, 48, 72, 255};
// Alpha 235 lets a little of the cell skins show through the line.
constexpr Rgba kTrailLine{240, 80, 138, 235};
// Alpha 170 is two thirds, so the screen behind a panel stays recognisable.
constexpr Rgba kBackdrop{6, 8, 24, 170};

// The 56 pixel icons sit 20 pixels inside their 96 pixel buttons, which centres them. Both buttons
// keep 24 pixels from their side of the 750 wide canvas, and y 76 is their middle line.
void Hud(SDL_Surface* c, const std::string& dir, Fonts& f) {
  DrawSprite(c, dir, "btn_round", 24, 28, 96, 96);
  DrawSprite(c, dir, "icon_settings", 44, 48, 56, 56);
  DrawText(c, f, "ANTONYMS-LEVEL 1/344", 32, kCaption, 375, 76);
  DrawSprite(c, dir, "btn_round", 630, 28, 96, 96);
  DrawSprite(c, dir, "icon_hint", 650, 48, 56, 56);
}

// Paints its background over the full canvas first, so it can follow another screen on the same
// surface. With dragging set it also shows the trail, its selected cells and the partial word.
void GameScreen(SDL_Surface* c, const std::string& dir, Fonts& f, bool dragging) {
  DrawSprite(c, dir, "bg_game", 0, 0, 750, 1334);
  Hud(c, dir, f);
  DrawText(c, f, "BAD", 110, kWhite, 375, 250);
  DrawText(c, f, dragging ? "GOO" : "Find the ANTONYM of 'BAD'", 36, kPrompt, 375, 390);
  // These must add up to the 660 pixel frame: 2 * 24 padding + 5 * 116 cells + 4 * 8 gaps = 660.
  // Change one and the others, or the frame, must follow.
  const int fx = 45, fy = 460, cell = 116, gap = 8, pad = 24;
  DrawSprite(c, dir, "board_frame", fx, fy, 660, 660);
  const char* letters = "KGOTHRWOEMDXQDSPLNBFZCJYU";
  struct Cell {
    int row, col;
  };
  const std::vector<Cell> trail = {{0, 1}, {1, 2}, {0, 2}};  // G-O-O dragged so far
  const Cell hinted{1, 3};                                   // the D revealed by a hint
  // Must use the same grid formula as the cell drawing below, or the lines miss the cells. Row 1,
  // column 2 gives x = 45 + 24 + 2 * 124 + 58 = 375 and y = 460 + 24 + 124 + 58 = 666.
  auto centre = [&](Cell k) {
    return SDL_FPoint{float(fx + pad + k.col * (cell + gap) + cell / 2),
                      float(fy + pad + k.row * (cell + gap) + cell / 2)};
  };
  auto selected = [&](int row, int col) {
    return dragging && std::any_of(trail.begin(), trail.end(),
                                   [&](Cell k) { return k.row == row && k.col == col; });
  };
  // Skins first, then the trail lines, then the letters, so a line never hides a letter.
  for (int pass = 0; pass < 2; ++pass) {
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 5; ++col) {
        // Selection wins over the hint when a cell has both, for the skin as well as the letter
        // colour.
        const bool sel = selected(row, col);
        const bool hint = row == hinted.row && col == hinted.col;
        const int x = fx + pad + col * (cell + gap), y = fy + pad + row * (cell + gap);
        if (pass == 0) {
          DrawSprite(c, dir,
                     sel    ? "cell_selected"
                     : hint ? "cell_hinted"
                            : "cell_normal",
                     x, y, cell, cell);
        } else {
          // The letters are stored row by row, five to a row: row 1, column 2 is index 7, an O.
          DrawText(c, f, std::string(1, letters[row * 5 + col]), 64,
                   sel ? kLetterOnSelected : kWhite, x + cell / 2, y + cell / 2);
        }
      }
    if (pass == 0 && dragging)
      for (size_t i = 1; i < trail.size(); ++i) {
        // Joins each cell of the trail to the one before it, so the order of trail decides the
        // path. The round ends fill the corners where two lines meet.
        const SDL_FPoint a = centre(trail[i - 1]), b = centre(trail[i]);
        DrawLine(c, a.x, a.y, b.x, b.y, 22, kTrailLine);
      }
  }
}

void Button(SDL_Surface* c, const std::string& dir, Fonts& f, const std::string& skin, int x, int y,
            int w, int h, const std::string& label, int size, const std::string& icon) {
  DrawSprite(c, dir, skin, x, y, w, h);
  // Picked by skin name: only btn_primary takes the dark label, any other skin gets white.
  const Rgba colour = skin == "btn_primary" ? kPrimaryLabel : kWhite;
  if (icon.empty()) {
    DrawText(c, f, label, size, colour, x + w / 2, y + h / 2);
  } else {
    // The icon is 55% of the button's height and centred vertically; the label moves right by a
    // fifth of the height to make room. For h = 140 the icon is 77 pixels, 31 from the top, and
    // the label shifts by 28.
    const int s = h * 55 / 100;
    DrawSprite(c, dir, icon, x + h / 3, y + (h - s) / 2, s, s);
    DrawText(c, f, label, size, colour, x + w / 2 + h / 5, y + h / 2);
  }
}

void RoundButton(SDL_Surface* c, const std::string& dir, const std::string& icon, int x, int y,
                 int size) {
  DrawSprite(c, dir, "btn_round", x, y, size, size);
  // Keeps 22% free on each side, rounded down: size 110 gives an inset of 24 and an icon of 62.
  const int inset = size * 22 / 100;
  DrawSprite(c, dir, icon, x + inset, y + inset, size - 2 * inset, size - 2 * inset);
}

int Mockup(const std::string& dir, const std::string& out, const std::string& font) {
  fs::create_directories(out);
  Fonts f(font);
  // One canvas serves all the screens, and the coordinates below are its pixels. Each screen must
  // start with a full-size background to cover the one before, and be saved before the next
  // begins.
  SDL_Surface* c = NewCanvas(750, 1334);

  DrawSprite(c, dir, "bg_title", 0, 0, 750, 1334);
  DrawSprite(c, dir, "logo", 165, 250, 420, 420);
  DrawText(c, f, "Lexitrail", 104, kWhite, 375, 760);
  Button(c, dir, f, "btn_primary", 195, 930, 360, 120, "PLAY", 50, "");
  Save(c, out + "/title.png");

  DrawSprite(c, dir, "bg_home", 0, 0, 750, 1334);
  Button(c, dir, f, "btn_primary", 135, 380, 480, 160, "ANTONYMS", 46, "");
  Button(c, dir, f, "btn_primary", 135, 600, 480, 160, "HOMOPHONES", 46, "");
  Button(c, dir, f, "btn_primary", 135, 820, 480, 160, "SYNONYMS", 46, "");
  Save(c, out + "/home.png");

  GameScreen(c, dir, f, false);
  Save(c, out + "/game.png");
  GameScreen(c, dir, f, true);
  Save(c, out + "/game_drag.png");

  GameScreen(c, dir, f, false);
  // Has to come after the game screen and before the panel, so that only what lies behind the
  // panel is darkened.
  Dim(c, kBackdrop);
  DrawSprite(c, dir, "panel", 55, 400, 640, 520);
  // The panel's top right corner is at (695, 400), so this button, from (625, 370) to (721, 466),
  // hangs over it.
  RoundButton(c, dir, "icon_close", 625, 370, 96);
  DrawText(c, f, "NEED HELP ?", 50, kPanelTitle, 375, 500);
  DrawText(c, f, "COST 100 COINS TO", 34, kPanelBody, 375, 610);
  DrawText(c, f, "REVEAL A LETTER.", 34, kPanelBody, 375, 660);
  Button(c, dir, f, "btn_primary", 225, 760, 300, 100, "OK", 44, "");
  Save(c, out + "/request.png");

  GameScreen(c, dir, f, false);
  Dim(c, kBackdrop);
  DrawSprite(c, dir, "panel", 55, 230, 640, 880);
  RoundButton(c, dir, "icon_close", 625, 200, 96);
  DrawSprite(c, dir, "icon_coin", 215, 300, 90, 90);
  DrawText(c, f, "1250", 64, kPanelTitle, 420, 345);
  Button(c, dir, f, "btn_primary", 135, 440, 480, 140, "MORE COINS", 38, "");
  Button(c, dir, f, "btn_secondary", 135, 610, 480, 140, "RESET", 38, "icon_reset");
  Button(c, dir, f, "btn_secondary", 135, 780, 480, 140, "HOW TO PLAY", 38, "icon_help");
  RoundButton(c, dir, "icon_home", 225, 960, 110);
  RoundButton(c, dir, "icon_rate", 415, 960, 110);
  Save(c, out + "/settings.png");

  GameScreen(c, dir, f, false);
  Dim(c, kBackdrop);
  DrawSprite(c, dir, "panel", 55, 380, 640, 640);
  DrawText(c, f, "ANTONYMS", 54, kPanelTitle, 375, 480);
  DrawText(c, f, "bad vs. good", 42, kPanelBody, 375, 590);
  Button(c, dir, f, "btn_primary", 195, 680, 360, 120, "NEXT", 44, "");
  RoundButton(c, dir, "icon_home", 225, 850, 110);
  RoundButton(c, dir, "icon_rate", 415, 850, 110);
  Save(c, out + "/complete.png");

  SDL_FreeSurface(c);
  return 0;
}

// Makes no folder, unlike the render and mockup commands. The size is a box to fit: an SVG that is
// not square keeps its proportions and comes out shorter on one side. Size 0 gives the file's own
// size.
int RenderOne(const std::string& svg, const std::string& png, int size) {
  SDL_Surface* s = LoadSvg(svg, size, size);
  Save(s, png);
  SDL_FreeSurface(s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // No subsystem is started: the tool works on surfaces in memory and needs no window or display.
  if (SDL_Init(0) != 0) Fail(SDL_GetError());
  if (TTF_Init() != 0) Fail(TTF_GetError());
  // Stays 2 when no command matches with its exact number of arguments, the same status Fail
  // gives.
  int rc = 2;
  if (args.size() == 3 && args[0] == "render") {
    rc = RenderAll(args[1], args[2]);
  } else if (args.size() == 4 && args[0] == "png") {
    rc = RenderOne(args[1], args[2], std::stoi(args[3]));
  } else if (args.size() == 3 && args[0] == "contrast") {
    rc = CheckContrast(args[1], args[2]);
  } else if (args.size() == 4 && args[0] == "mockup") {
    rc = Mockup(args[1], args[2], args[3]);
  } else {
    std::fprintf(stderr,
                 "usage: svg_preview render <sprites_dir> <out_dir>\n"
                 "       svg_preview png <svg> <png> <size>\n"
                 "       svg_preview contrast <sprites_dir> <checks_file>\n"
                 "       svg_preview mockup <sprites_dir> <out_dir> <font.ttf>\n");
  }
  // Mockup's fonts are already closed here, because they are local to it.
  TTF_Quit();
  SDL_Quit();
  return rc;
}
