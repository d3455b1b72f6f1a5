#include "frontends/desktop/backdrop_scaler.h"

#include <algorithm>
#include <vector>

namespace desktop {

namespace {

struct Tap {
  int i0 = 0, i1 = 0;  // the two source pixels
  uint32_t f = 0;      // the second one's weight, 0..255
};

// The source pixel under the centre of destination pixel `d` of `n`, from `size` pixels: the
// same for a pixel whatever else is painted with it.
Tap TapAt(int d, int n, int size) {
  const int64_t at =
      ((static_cast<int64_t>(2 * d + 1) * size) << 16) / (2 * static_cast<int64_t>(n)) - (1 << 15);
  const int64_t last = static_cast<int64_t>(size - 1) << 16;
  const int64_t c = std::clamp<int64_t>(at, 0, last);
  Tap t;
  t.i0 = static_cast<int>(c >> 16);
  t.i1 = std::min(t.i0 + 1, size - 1);
  t.f = static_cast<uint32_t>((c >> 8) & 0xff);
  return t;
}

const uint32_t* Row(const PixelsView& v, int y) {
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(v.pixels) +
                                           static_cast<ptrdiff_t>(y) * v.pitch);
}

uint32_t* Row(PixelsView& v, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(v.pixels) +
                                     static_cast<ptrdiff_t>(y) * v.pitch);
}

// a * (256 - f) + b * f for each byte, kept as 16 bits a byte in two words.
inline void Mix(uint32_t a, uint32_t b, uint32_t f, uint32_t& lo, uint32_t& hi) {
  const uint32_t g = 256 - f;
  lo = (a & 0x00ff00ff) * g + (b & 0x00ff00ff) * f;
  hi = ((a >> 8) & 0x00ff00ff) * g + ((b >> 8) & 0x00ff00ff) * f;
}

}  // namespace

void ScaleOpaqueInto(const PixelsView& picture, const PixelsView& target,
                     const frontend::PixelRect& rect, const frontend::PixelRect& clip) {
  if (picture.pixels == nullptr || target.pixels == nullptr || picture.w < 1 || picture.h < 1 ||
      rect.w < 1 || rect.h < 1)
    return;
  const int x0 = std::max({rect.x, clip.x, 0});
  const int y0 = std::max({rect.y, clip.y, 0});
  const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, target.w});
  const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, target.h});
  if (x1 <= x0 || y1 <= y0) return;
  PixelsView out = target;
  if (picture.w == rect.w && picture.h == rect.h) {
    for (int y = y0; y < y1; ++y)
      std::copy_n(Row(picture, y - rect.y) + (x0 - rect.x), x1 - x0, Row(out, y) + x0);
    return;
  }
  std::vector<Tap> columns(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x)
    columns[static_cast<size_t>(x - x0)] = TapAt(x - rect.x, rect.w, picture.w);
  for (int y = y0; y < y1; ++y) {
    const Tap row = TapAt(y - rect.y, rect.h, picture.h);
    const uint32_t* top = Row(picture, row.i0);
    const uint32_t* bottom = Row(picture, row.i1);
    const uint32_t fy = row.f, gy = 256 - row.f;
    uint32_t* dst = Row(out, y) + x0;
    for (const Tap& col : columns) {
      uint32_t tlo, thi, blo, bhi;
      Mix(top[col.i0], top[col.i1], col.f, tlo, thi);
      Mix(bottom[col.i0], bottom[col.i1], col.f, blo, bhi);
      // Each 16-bit lane is at most 255 * 256; weighting again needs 64 bits a lane pair.
      auto lanes = [&](uint32_t t, uint32_t b) {
        const uint64_t lo =
            (static_cast<uint64_t>(t & 0xffff) * gy + (b & 0xffff) * fy + 32768) >> 16;
        const uint64_t hi = (static_cast<uint64_t>(t >> 16) * gy + (b >> 16) * fy + 32768) >> 16;
        return static_cast<uint32_t>(lo | (hi << 16));
      };
      *dst++ = lanes(tlo, blo) | (lanes(thi, bhi) << 8);
    }
  }
}

}  // namespace desktop
