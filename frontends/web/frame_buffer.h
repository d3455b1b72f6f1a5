// The frame handed to the page's painter as one block of 32-bit little-endian words, read in
// place through typed arrays (no text to parse): whole numbers, colours as 0xRRGGBBAA, and
// float32 where a word says so. Strings are UTF-8 bytes after the words.
//
//   header   [0] kFrameFormat  [1] words (header to the end of the lines)  [2] string bytes
//            [3] x, [4] y of the game's screen on the canvas, [5] w, [6] h of it
//            [7] background  [8] commands  [9] damage rectangles, or kRepaintAll
//            [10] sprite names first named in this frame
//   damage   x, y, w, h per rectangle, pixels of the game's screen: only these changed
//   names    id, string offset, string length: the sprite with that id has that name, for
//            this frame and every later one
//   commands kCommandWords each: kind, colour, x, y, w, h, extent x, y, w, h, then
//            fill    -
//            sprite  name id, stretch (0 or 1)
//            text    size in pixels, first line, line count (x, y, w, h its box)
//            line    width (float32); x, y, w, h are x1, y1, x2, y2 (float32)
//            the extent: every pixel the command may touch
//   lines    string offset, string length, pen's start x, baseline y (empty lines left out)
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/draw_list.h"

namespace web {

inline constexpr uint32_t kFrameFormat = 1;
inline constexpr uint32_t kHeaderWords = 11;
inline constexpr uint32_t kCommandWords = 14;
inline constexpr uint32_t kLineWords = 4;
inline constexpr uint32_t kRepaintAll = 0xFFFFFFFFu;

// Writes frames; keeps the sprite names it has given ids, so each name travels once.
class FrameWriter {
 public:
  // The frame, its commands' extents (one per command), its place on the canvas and what
  // changed (nothing: paint it all). The bytes stay valid until the next call.
  const std::vector<uint8_t>& Write(const frontend::Frame& frame,
                                    const std::vector<frontend::PixelRect>& extents,
                                    const frontend::PixelRect& viewport,
                                    const std::optional<std::vector<frontend::PixelRect>>& damage);
  // The page is new (a reload starts a new module, but a test may start over): names again.
  void Reset() { ids_.clear(); }

 private:
  // A few dozen names: a sorted map, whose code the module has already, rather than a hash table.
  std::map<std::string, uint32_t, std::less<>> ids_;
  std::vector<uint8_t> out_;
  // The frame's parts as it is made, kept to be reused.
  std::vector<uint32_t> words_, lines_, sprite_ids_;
  std::string strings_;
};

}  // namespace web
