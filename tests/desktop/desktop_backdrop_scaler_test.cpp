// The backdrop scaled straight into the window's pixels: the same pixels whichever pieces are
// painted, the picture itself at its own size, and nothing written outside what was asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontends/desktop/backdrop_scaler.h"

namespace desktop {
namespace {

constexpr uint32_t kGuard = 0xdeadbeef;

struct Image {
  int w, h;
  std::vector<uint32_t> pixels;
  Image(int width, int height, uint32_t fill = kGuard)
      : w(width), h(height), pixels(static_cast<size_t>(width * height), fill) {}
  PixelsView view() { return {pixels.data(), w, h, w * 4}; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * w + x)]; }
};

// A picture whose every byte differs from its neighbours', so a wrong tap shows.
Image Picture(int w, int h) {
  Image p(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.pixels[static_cast<size_t>(y * w + x)] =
          0xff000000u | static_cast<uint32_t>((x * 37 + y * 11) & 0xff) << 16 |
          static_cast<uint32_t>((x * 5 + y * 53) & 0xff) << 8 |
          static_cast<uint32_t>((x * y + 7) & 0xff);
  return p;
}

TEST(BackdropScaler, AtItsOwnSizeThePictureIsCopiedAsItIs) {
  Image picture = Picture(9, 7);
  Image target(13, 10);
  ScaleOpaqueInto(picture.view(), target.view(), {2, 1, 9, 7}, {0, 0, 13, 10});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 13; ++x) {
      const bool inside = x >= 2 && x < 11 && y >= 1 && y < 8;
      EXPECT_EQ(target.at(x, y), inside ? picture.at(x - 2, y - 1) : kGuard) << x << "," << y;
    }
}

TEST(BackdropScaler, PiecesPaintedAloneMakeTheSamePixelsAsTheWhole) {
  struct Case {
    const char* what;
    int pw, ph;              // the picture
    frontend::PixelRect at;  // where it is stretched to
  };
  const Case cases[] = {
      {"enlarged about 1.9 times", 16, 28, {0, 0, 31, 54}},
      {"enlarged unevenly, from off the target's edge", 10, 10, {-3, -5, 37, 23}},
      {"made smaller", 40, 30, {0, 0, 17, 13}},
      {"stretched one way only", 8, 20, {1, 0, 33, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image picture = Picture(c.pw, c.ph);
    Image whole(34, 55);
    ScaleOpaqueInto(picture.view(), whole.view(), c.at, {0, 0, 34, 55});
    // Bands of every height, and a scatter of small rectangles, as damage gives them.
    for (int rows : {1, 3, 7, 55}) {
      Image pieces(34, 55);
      for (int y = 0; y < 55; y += rows)
        ScaleOpaqueInto(picture.view(), pieces.view(), c.at, {0, y, 34, rows});
      EXPECT_EQ(pieces.pixels, whole.pixels) << "bands of " << rows << " rows";
    }
    Image scattered(34, 55);
    for (int y = 0; y < 55; y += 5)
      for (int x = 0; x < 34; x += 4)
        ScaleOpaqueInto(picture.view(), scattered.view(), c.at, {x, y, 4, 5});
    EXPECT_EQ(scattered.pixels, whole.pixels);
  }
}

TEST(BackdropScaler, AnEnlargedGradientStaysSmoothAndKeepsItsEnds) {
  // Two rows, black over white: stretched to 64 rows every row is a step down the gradient.
  Image picture(1, 2, 0);
  picture.pixels = {0xff000000u, 0xffffffffu};
  Image target(3, 64);
  ScaleOpaqueInto(picture.view(), target.view(), {0, 0, 3, 64}, {0, 0, 3, 64});
  EXPECT_EQ(target.at(1, 0), 0xff000000u);
  EXPECT_EQ(target.at(1, 63), 0xffffffffu);
  for (int y = 1; y < 64; ++y) {
    EXPECT_GE(target.at(0, y) & 0xff, target.at(0, y - 1) & 0xff) << y;
    EXPECT_LE((target.at(0, y) & 0xff) - (target.at(0, y - 1) & 0xff), 9u) << y;
    // Each byte alone: all three colours move together, the alpha stays opaque.
    const uint32_t v = target.at(2, y) & 0xff;
    EXPECT_EQ(target.at(2, y), 0xff000000u | v << 16 | v << 8 | v);
  }
}

TEST(BackdropScaler, WritesOnlyWhereTheRectangleMeetsTheClipAndTheTarget) {
  Image picture = Picture(5, 5);
  Image target(20, 20);
  ScaleOpaqueInto(picture.view(), target.view(), {-4, -4, 30, 30}, {15, 17, 10, 10});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(target.at(x, y) == kGuard, !(x >= 15 && y >= 17)) << x << "," << y;
  // Nothing at all for a clip beside the target or an empty picture.
  Image untouched(20, 20);
  ScaleOpaqueInto(picture.view(), untouched.view(), {0, 0, 20, 20}, {20, 0, 5, 20});
  ScaleOpaqueInto({nullptr, 0, 0, 0}, untouched.view(), {0, 0, 20, 20}, {0, 0, 20, 20});
  EXPECT_EQ(untouched.pixels, Image(20, 20).pixels);
}

}  // namespace
}  // namespace desktop
