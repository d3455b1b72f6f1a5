// An opaque picture scaled smoothly (bilinear, pixel centres aligned) over a rectangle of a
// 32-bit target, straight into the target's pixels: any part of the rectangle painted alone
// comes out as the same pixels as the whole, and at its own size the picture is copied as it is.
#pragma once

#include <cstdint>

#include "frontends/common/geometry.h"

namespace desktop {

struct PixelsView {
  uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  int pitch = 0;  // bytes from one row to the next
};

// Paints `picture` stretched over `rect` (pixels of `target`), only where `rect` meets `clip`
// and the target. Both are in the same 32-bit format; each of the four bytes is blended alone.
void ScaleOpaqueInto(const PixelsView& picture, const PixelsView& target,
                     const frontend::PixelRect& rect, const frontend::PixelRect& clip);

}  // namespace desktop
