// The frame's draw list as compact JSON for the page's painter: {"x","y","w","h","bg","c":[...]}
// with the game's screen at x, y of the canvas, w x h pixels, and one array per command in
// pixels from the screen's top-left, colours as 0xRRGGBBAA numbers:
//   [0, x, y, w, h, colour]                                 fill
//   [1, x, y, w, h, colour, sprite, stretch]                sprite
//   [2, x, y, w, h, colour, fontPx, [[line, x, y], ...]]    text in its box, laid out: each line
//                                                           (UTF-8) with its pen's start and
//                                                           baseline (empty lines left out)
//   [3, x1, y1, x2, y2, colour, width]                      line with round caps
#pragma once

#include <string>

#include "frontends/common/draw_list.h"

namespace web {

std::string FrameJson(const frontend::Frame& frame, const frontend::PixelRect& viewport);

}  // namespace web
