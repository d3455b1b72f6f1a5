// The frame painted into a software target: repainting only what changed, or painting in
// bands into a buffer a few rows high, leaves the very pixels a whole repaint gives, and the
// pictures left unpainted where a solid one hides them change nothing.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "frontends/common/svg_sizing.h"
#include "frontends/desktop/scene_drawer.h"
#include "frontends/desktop/sprite_source.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using frontend::DrawCommand;
using frontend::DrawKind;
using frontend::Frame;
using frontend::PixelRect;

constexpr frontend::Size kOutput{320, 440};
constexpr PixelRect kViewport{10, 10, 300, 420};  // bars of background around the game

DrawCommand Sprite(const char* name, PixelRect rect, engine::Color color = {},
                   bool stretch = false) {
  DrawCommand c;
  c.kind = DrawKind::Sprite;
  c.name = name;
  c.rect = rect;
  c.color = color;
  c.stretch = stretch;
  return c;
}

DrawCommand Text(const char* text, PixelRect box) {
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.name = text;
  c.rect = box;
  c.fontPx = 28;
  c.color = {250, 240, 200, 255};
  c.lines.push_back({text, {box.x + 4, box.y + 2, box.w - 8, 32}, box.x + 4, box.y + 28});
  return c;
}

DrawCommand Fill(PixelRect rect, engine::Color color) {
  DrawCommand c;
  c.kind = DrawKind::Fill;
  c.rect = rect;
  c.color = color;
  return c;
}

DrawCommand Line(engine::Vec2 from, engine::Vec2 to) {
  DrawCommand c;
  c.kind = DrawKind::Line;
  c.from = from;
  c.to = to;
  c.width = 14;
  c.color = {120, 220, 200, 200};
  return c;
}

// A puzzle-like screen: a backdrop, a solid tray with cells on it, a see-through tray over a
// cell, texts and a translucent bar.
Frame Board() {
  Frame f;
  f.size = {kViewport.w, kViewport.h};
  f.commands = {Sprite("bg_game", {0, 0, 300, 420}, {}, true),
                Fill({0, 0, 300, 40}, {0, 0, 0, 128}),
                Text("WORD", {20, 60, 260, 40}),
                Sprite("board_frame", {30, 150, 240, 240}),
                Sprite("cell_normal", {50, 170, 90, 90}),
                Sprite("cell_normal", {150, 170, 90, 90}),
                Sprite("cell_normal", {50, 270, 90, 90}),
                Fill({150, 290, 40, 40}, {200, 60, 60, 255}),
                Sprite("board_frame", {120, 250, 100, 100}, {255, 255, 255, 128})};
  return f;
}

// The same after a drag from the first cell to the second.
Frame Dragged() {
  Frame f = Board();
  f.commands[2] = Text("WORDS", {20, 60, 260, 40});
  f.commands[5] = Sprite("cell_selected", {150, 170, 90, 90});
  f.commands.insert(f.commands.begin() + 7, Line({95, 215}, {195, 215}));
  return f;
}

// Then on to a third cell, down and across: a second line, which goes again in Dragged().
Frame DraggedOn() {
  Frame f = Dragged();
  f.commands[6] = Sprite("cell_selected", {50, 270, 90, 90});
  f.commands.insert(f.commands.begin() + 8, Line({195, 215}, {95, 315}));
  return f;
}

class SceneDrawerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }

  void SetUp() override {
    cache_ = fs::temp_directory_path() / ("lexitrail-drawer-" + std::to_string(::getpid()));
    fs::create_directories(cache_);
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    resources_.SetRoot(std::string(LEXITRAIL_SOURCE_DIR) + "/assets");
    sprites_ = std::make_unique<SpriteSource>(resources_, files_, &log_);
  }
  void TearDown() override {
    sprites_.reset();
    ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(cache_);
  }

  // A target like the window's, and a drawer for it.
  struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneDrawer> drawer;
    ~Target() {
      drawer.reset();
      if (renderer != nullptr) SDL_DestroyRenderer(renderer);
      if (surface != nullptr) SDL_FreeSurface(surface);
    }
    std::vector<uint8_t> Pixels() const {
      std::vector<uint8_t> out;
      for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        out.insert(out.end(), row, row + surface->w * 4);
      }
      return out;
    }
  };
  // `direct`: the drawer may write into the target's pixels itself (else only the renderer
  // does, as with a renderer of a window it cannot reach into).
  std::unique_ptr<Target> MakeTarget(int w, int h, bool direct = true) {
    auto t = std::make_unique<Target>();
    t->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    t->renderer = SDL_CreateSoftwareRenderer(t->surface);
    t->drawer = std::make_unique<SceneDrawer>(t->renderer, direct ? t->surface : nullptr, *sprites_,
                                              log_, LEXITRAIL_FONT);
    return t;
  }

  std::vector<uint8_t> Whole(const Frame& frame, bool skipHidden = true, bool direct = true) {
    auto t = MakeTarget(kOutput.w, kOutput.h, direct);
    t->drawer->SetSkipHidden(skipHidden);
    t->drawer->Paint(frame, kViewport);
    return t->Pixels();
  }

  fs::path cache_;
  engine::Log log_;
  engine::Resources resources_;
  frontend::SpriteFiles files_{resources_};
  std::unique_ptr<SpriteSource> sprites_;
};

size_t Area(const std::vector<PixelRect>& rects) {
  size_t area = 0;
  for (const PixelRect& r : rects) area += static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
  return area;
}

TEST_F(SceneDrawerTest, WhatASolidPictureHidesIsLeftUnpaintedWithoutChangingAPixel) {
  for (const Frame& frame : {Board(), Dragged()}) {
    const std::vector<uint8_t> pixels = Whole(frame, true);
    EXPECT_TRUE(pixels == Whole(frame, false));
    // The pictures were there to hide one another: the backdrop's gradient, the cells, the text.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
      uint32_t v;
      std::memcpy(&v, &pixels[i], 4);
      colours.insert(v);
    }
    EXPECT_GT(colours.size(), 200u);
  }
}

TEST_F(SceneDrawerTest, WritingIntoTheTargetItselfGivesTheRenderersOwnPixels) {
  // The backdrop at its picture's size, copied straight into the pixels, against the renderer
  // drawing it.
  for (const Frame& frame : {Board(), Dragged(), DraggedOn()})
    EXPECT_TRUE(Whole(frame, false, true) == Whole(frame, false, false));
}

TEST_F(SceneDrawerTest, RepaintingOnlyWhatChangedLeavesWhatAWholeRepaintGives) {
  auto t = MakeTarget(kOutput.w, kOutput.h);
  t->drawer->Paint(Board(), kViewport);
  const std::vector<PixelRect> there = t->drawer->Paint(Dragged(), kViewport, true);
  ASSERT_FALSE(there.empty());
  EXPECT_LT(Area(there), static_cast<size_t>(kOutput.w * kOutput.h) / 2);
  EXPECT_TRUE(t->Pixels() == Whole(Dragged()));
  // On, and back: the second line comes and goes.
  t->drawer->Paint(DraggedOn(), kViewport, true);
  EXPECT_TRUE(t->Pixels() == Whole(DraggedOn()));
  t->drawer->Paint(Dragged(), kViewport, true);
  EXPECT_TRUE(t->Pixels() == Whole(Dragged()));
  // And back: the cell unpicked, the line gone.
  t->drawer->Paint(Board(), kViewport, true);
  EXPECT_TRUE(t->Pixels() == Whole(Board()));
  EXPECT_TRUE(t->drawer->Paint(Board(), kViewport, true).empty());
}

TEST_F(SceneDrawerTest, PaintingInBandsLeavesWhatOnePaintGives) {
  for (int rows : {1, 37, 200}) {
    SCOPED_TRACE(rows);
    auto band = MakeTarget(kOutput.w, rows);
    std::vector<uint8_t> window(static_cast<size_t>(kOutput.w * kOutput.h * 4), 0);
    // As the window's presenter does: each area cut into bands, each band painted at the top
    // of the buffer and put where it belongs.
    auto show = [&](const Frame& frame, bool partial) {
      for (const PixelRect& area : band->drawer->Plan(frame, kViewport, partial, kOutput))
        for (int y = area.y; y < area.y + area.h; y += rows) {
          const PixelRect piece{area.x, y, area.w, std::min(rows, area.y + area.h - y)};
          band->drawer->PaintArea(piece, piece.y);
          SDL_RenderFlush(band->renderer);
          for (int r = 0; r < piece.h; ++r)
            std::memcpy(&window[static_cast<size_t>(((piece.y + r) * kOutput.w + piece.x) * 4)],
                        static_cast<const uint8_t*>(band->surface->pixels) +
                            r * band->surface->pitch + piece.x * 4,
                        static_cast<size_t>(piece.w * 4));
        }
      band->drawer->Finish();
    };
    show(Board(), false);
    EXPECT_TRUE(window == Whole(Board()));
    show(Dragged(), true);
    EXPECT_TRUE(window == Whole(Dragged()));
    show(DraggedOn(), true);
    EXPECT_TRUE(window == Whole(DraggedOn()));
    show(Dragged(), true);
    EXPECT_TRUE(window == Whole(Dragged()));
  }
}

}  // namespace
}  // namespace desktop
