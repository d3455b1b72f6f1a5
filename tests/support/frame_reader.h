// Reads a frame the way the page's painter does (frontends/web/frame_buffer.h), for tests of
// what the page is handed.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "frontends/web/frame_buffer.h"

namespace testing_support {

// One decoded command. Kind 1 fills sprite and stretch, 2 fills fontPx and lines, 3 fills the
// float fields; for any other kind, those all keep their defaults.
struct ReadCommand {
  uint32_t kind = 0, color = 0;
  int32_t x = 0, y = 0, w = 0, h = 0;
  frontend::PixelRect extent;
  std::string sprite;  // a sprite's name
  bool stretch = false;
  int fontPx = 0;
  struct Line {
    std::string text;
    int penX = 0, baseline = 0;
  };
  std::vector<Line> lines;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;  // a line's
};

struct ReadFrame {
  int x = 0, y = 0, w = 0, h = 0;
  uint32_t background = 0;
  // An empty list differs from no value: it means the frame named zero damaged rectangles.
  std::optional<std::vector<frontend::PixelRect>> damage;  // nothing: paint it all
  uint32_t newNames = 0;
  std::vector<ReadCommand> commands;
};

// Reads bytes; `names` holds the sprite names earlier frames gave, as the page keeps them.
inline ReadFrame ReadFrameBuffer(const std::vector<uint8_t>& bytes,
                                 std::vector<std::string>& names) {
  auto word = [&](size_t i) {
    // Assembles the word from its lowest byte up, so the result doesn't depend on the host's byte
    // order: bytes 1, 2, 0, 0 give 513. Reading past the end throws through at().
    return static_cast<uint32_t>(bytes.at(i * 4)) |
           (static_cast<uint32_t>(bytes.at(i * 4 + 1)) << 8) |
           (static_cast<uint32_t>(bytes.at(i * 4 + 2)) << 16) |
           (static_cast<uint32_t>(bytes.at(i * 4 + 3)) << 24);
  };
  auto sword = [&](size_t i) { return static_cast<int32_t>(word(i)); };
  auto fword = [&](size_t i) {
    const uint32_t w = word(i);
    float v = 0;
    // Copies the bits unchanged; a cast from w would convert the integer's value instead.
    std::memcpy(&v, &w, sizeof v);
    return v;
  };
  // Word 1 gives the start of the string bytes in words, while text() takes offsets in bytes from
  // there.
  const size_t strings = word(1) * 4;
  auto text = [&](uint32_t at, uint32_t size) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(strings + at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(strings + at + size));
  };
  ReadFrame f;
  // Another format yields a default frame and leaves names untouched.
  if (word(0) != web::kFrameFormat) return f;
  f.x = sword(3), f.y = sword(4), f.w = sword(5), f.h = sword(6);
  f.background = word(7);
  const uint32_t count = word(8), damage = word(9);
  f.newNames = word(10);
  // From here on, at walks the variable part in order: damage rectangles, new names, then
  // commands. Each loop must leave it exactly at the start of the next section.
  size_t at = web::kHeaderWords;
  if (damage != web::kRepaintAll) {
    f.damage.emplace();
    for (uint32_t d = 0; d < damage; ++d, at += 4)
      f.damage->push_back({sword(at), sword(at + 1), sword(at + 2), sword(at + 3)});
  }
  for (uint32_t n = 0; n < f.newNames; ++n, at += 3) {
    // Ids may arrive in any order; a gap is filled with empty names, and a repeated id replaces
    // the earlier name.
    if (names.size() <= word(at)) names.resize(word(at) + 1);
    names[word(at)] = text(word(at + 1), word(at + 2));
  }
  // The line table follows the last command, so its start is fixed before the loop moves at.
  const size_t lines = at + count * web::kCommandWords;
  for (uint32_t k = 0; k < count; ++k, at += web::kCommandWords) {
    ReadCommand c;
    c.kind = word(at), c.color = word(at + 1);
    c.x = sword(at + 2), c.y = sword(at + 3), c.w = sword(at + 4), c.h = sword(at + 5);
    c.extent = {sword(at + 6), sword(at + 7), sword(at + 8), sword(at + 9)};
    if (c.kind == 1) {
      c.sprite = word(at + 10) < names.size() ? names[word(at + 10)] : "?";
      c.stretch = word(at + 11) != 0;
    } else if (c.kind == 2) {
      c.fontPx = sword(at + 10);
      for (uint32_t n = 0; n < word(at + 12); ++n) {
        // Word 11 is the command's first entry in the shared line table and word 12 its count:
        // with 3 and 2, entries 3 and 4 are read.
        const size_t l = lines + (word(at + 11) + n) * web::kLineWords;
        c.lines.push_back({text(word(l), word(l + 1)), sword(l + 2), sword(l + 3)});
      }
    } else if (c.kind == 3) {
      // The same four words were read above as integers, so for this kind x, y, w and h hold raw
      // float bits.
      c.x1 = fword(at + 2), c.y1 = fword(at + 3), c.x2 = fword(at + 4), c.y2 = fword(at + 5);
      c.width = fword(at + 10);
    }
    f.commands.push_back(std::move(c));
  }
  return f;
}

}  // namespace testing_support
