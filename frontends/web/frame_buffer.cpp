/*
 * Packs a frame into one byte buffer for the web page: header, damaged rectangles, newly seen
 * sprite names, commands, text lines, then the bytes of all strings. Everything but the strings is
 * 32-bit words, and texts are referred to by offset and length. Sprite ids last as long as the
 * writer and a name is sent only in the first frame that uses it, so the reader must remember
 * names from earlier frames.
 */
#include "frontends/web/frame_buffer.h"

#include <bit>
#include <cstring>
#include <optional>

namespace web {

namespace {

// Red goes in the top byte and alpha in the lowest: 255, 128, 0, 255 becomes 0xFF8000FF.
uint32_t Packed(engine::Color c) {
  return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
         (static_cast<uint32_t>(c.b) << 8) | static_cast<uint32_t>(c.a);
}

// Keeps the float's bits rather than its rounded value: 1.0 becomes 0x3F800000, to be read back as
// a float.
uint32_t Bits(float v) {
  uint32_t out = 0;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

// Negative values wrap, -1 to 0xFFFFFFFF, and come back when the word is read as a signed integer.
uint32_t Word(int v) {
  return static_cast<uint32_t>(v);
}

}  // namespace

// The result refers to out_, which the next call overwrites, so it must be used or copied before
// then.
const std::vector<uint8_t>& FrameWriter::Write(
    const frontend::Frame& frame, const std::vector<frontend::PixelRect>& extents,
    const frontend::PixelRect& viewport,
    const std::optional<std::vector<frontend::PixelRect>>& damage) {
  // Made for every frame of a drag: the buffers keep their room from one frame to the next.
  std::vector<uint32_t>& words = words_;
  std::string& strings = strings_;
  std::vector<uint32_t>& lines = lines_;
  std::vector<uint32_t>& sprite_ids = sprite_ids_;
  // Room for the header, filled in at the end when the counts are known.
  words.assign(kHeaderWords, 0);
  strings.clear();
  lines.clear();
  sprite_ids.clear();
  auto add_string = [&](const std::string& s) {
    // The offset is in bytes from the start of the string block, not of the whole buffer.
    const uint32_t at = static_cast<uint32_t>(strings.size());
    strings += s;
    return std::make_pair(at, static_cast<uint32_t>(s.size()));
  };
  if (damage)
    for (const frontend::PixelRect& r : *damage)
      words.insert(words.end(), {Word(r.x), Word(r.y), Word(r.w), Word(r.h)});
  // Names first seen in this frame, then the commands that use them.
  uint32_t named = 0;
  for (const frontend::DrawCommand& c : frame.commands) {
    if (c.kind != frontend::DrawKind::Sprite) continue;
    // The map's size before the insertion becomes the id, so new names are numbered 0, 1, 2 and so
    // on, and a known name keeps its number.
    const auto [it, fresh] = ids_.try_emplace(c.name, static_cast<uint32_t>(ids_.size()));
    // One entry for each sprite command, repeats included, because the second loop takes them in
    // the same order without another lookup.
    sprite_ids.push_back(it->second);
    if (!fresh) continue;
    const auto [at, size] = add_string(c.name);
    words.insert(words.end(), {it->second, at, size});
    ++named;
  }
  words.reserve(words.size() + frame.commands.size() * kCommandWords);
  size_t sprites = 0;
  for (size_t k = 0; k < frame.commands.size(); ++k) {
    const frontend::DrawCommand& c = frame.commands[k];
    // Extents go with commands by index; a command past the end of that list uses its own
    // rectangle.
    const frontend::PixelRect& e = k < extents.size() ? extents[k] : c.rect;
    const auto& r = c.rect;
    uint32_t cmd[kCommandWords] = {static_cast<uint32_t>(c.kind),
                                   Packed(c.color),
                                   Word(r.x),
                                   Word(r.y),
                                   Word(r.w),
                                   Word(r.h),
                                   Word(e.x),
                                   Word(e.y),
                                   Word(e.w),
                                   Word(e.h),
                                   0,
                                   0,
                                   0,
                                   0};
    switch (c.kind) {
      case frontend::DrawKind::Fill:
        break;
      case frontend::DrawKind::Sprite:
        cmd[10] = sprite_ids[sprites++];
        cmd[11] = c.stretch ? 1 : 0;
        break;
      case frontend::DrawKind::Text: {
        cmd[10] = Word(c.fontPx);
        // Counted in lines, not words: if earlier texts wrote two lines, this one starts at 2.
        // That holds only while kLineWords matches the four words added per line below.
        cmd[11] = static_cast<uint32_t>(lines.size() / kLineWords);
        uint32_t count = 0;
        for (const frontend::TextLine& line : c.lines) {
          // Empty lines are not written, so the count below can be smaller than c.lines.size().
          if (line.text.empty()) continue;
          const auto [at, size] = add_string(line.text);
          lines.insert(lines.end(), {at, size, Word(line.penX), Word(line.baseline)});
          ++count;
        }
        cmd[12] = count;
        break;
      }
      case frontend::DrawKind::Line:
        // A line's end points replace the rectangle in words 2 to 5, as float bits; the extent in
        // words 6 to 9 stays.
        cmd[2] = Bits(c.from.x);
        cmd[3] = Bits(c.from.y);
        cmd[4] = Bits(c.to.x);
        cmd[5] = Bits(c.to.y);
        cmd[10] = Bits(c.width);
        break;
    }
    words.insert(words.end(), std::begin(cmd), std::end(cmd));
  }
  words.insert(words.end(), lines.begin(), lines.end());
  words[0] = kFrameFormat;
  // Includes the header, so the strings start at byte words[1] * 4.
  words[1] = static_cast<uint32_t>(words.size());
  words[2] = static_cast<uint32_t>(strings.size());
  words[3] = Word(viewport.x);
  words[4] = Word(viewport.y);
  words[5] = Word(frame.size.w);
  words[6] = Word(frame.size.h);
  words[7] = Packed(frame.background);
  words[8] = static_cast<uint32_t>(frame.commands.size());
  // No damage list means repaint everything, which differs from an empty list with its count of 0.
  words[9] = damage ? static_cast<uint32_t>(damage->size()) : kRepaintAll;
  words[10] = named;
  // Little-endian words, as WebAssembly's memory and the page's typed arrays hold them.
  out_.resize(words.size() * 4 + strings.size());
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out_.data(), words.data(), words.size() * 4);
  } else {
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (size_t i = 0; i < words.size(); ++i)
      for (int b = 0; b < 4; ++b) out_[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
  }
  std::memcpy(out_.data() + words.size() * 4, strings.data(), strings.size());
  return out_;
}

}  // namespace web
