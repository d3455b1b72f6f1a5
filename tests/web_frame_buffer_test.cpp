/*
 * Encodes hand-built frames with web::FrameWriter, decodes the bytes with ReadFrameBuffer and
 * compares the result with what went in. Sprite names are state on both sides: the writer
 * remembers which ones it has sent, and the caller's `names` vector holds those already read, so
 * frames from one writer must be decoded in order with the same vector. Each Write takes the
 * frame, one extent per command, the viewport and the damage, where no damage means the whole
 * frame is painted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontends/common/frame_damage.h"
#include "frontends/web/frame_buffer.h"
#include "support/frame_reader.h"

namespace {

using testing_support::ReadFrame;
using testing_support::ReadFrameBuffer;

// The half-transparent alpha of 128 differs from the opaque 255 used elsewhere, so a lost or
// misplaced alpha byte shows up in the read-back colour.
frontend::DrawCommand Sprite(const char* name, frontend::PixelRect r) {
  frontend::DrawCommand c;
  c.kind = frontend::DrawKind::Sprite;
  c.name = name;
  c.rect = r;
  c.color = {255, 255, 255, 128};
  return c;
}

// The result runs parallel to `f.commands`: entry k is the extent of command k, empty lines and
// all.
std::vector<frontend::PixelRect> Extents(const frontend::Frame& f) {
  std::vector<frontend::PixelRect> out;
  for (const frontend::DrawCommand& c : f.commands) out.push_back(frontend::LaidOutExtent(c));
  return out;
}

TEST(FrameBuffer, EveryKindOfCommandReadsBackAsItWasDrawn) {
  frontend::Frame frame;
  frame.size = {200, 100};
  frame.background = {8, 10, 26, 255};
  frontend::DrawCommand fill;
  fill.kind = frontend::DrawKind::Fill;
  // The negative x checks that coordinates keep their sign on the way through.
  fill.rect = {-5, 1, 30, 40};
  fill.color = {1, 2, 3, 4};
  frontend::DrawCommand text;
  text.kind = frontend::DrawKind::Text;
  text.rect = {10, 20, 100, 50};
  text.color = {255, 255, 255, 255};
  text.name = "AB\n\nÉ—C";
  // Three laid-out lines go in, the middle one without text and with zero width. Two are expected
  // back, so "É—C" moves from index 2 to index 1.
  text.fontPx = 12;
  text.lines = {{"AB", {30, 20, 20, 14}, 30, 31},
                {"", {30, 34, 0, 14}, 30, 45},
                {"É—C", {31, 48, 19, 14}, 31, 59}};
  frontend::DrawCommand line;
  line.kind = frontend::DrawKind::Line;
  // These coordinates are exact in binary floating point, so the trip through the buffer has no
  // rounding of its own to excuse.
  line.from = {10.25f, 20.5f};
  line.to = {-3.75f, 99.125f};
  line.width = 7.5f;
  line.color = {0x5e, 0xe8, 0xcf, 255};
  frame.commands = {fill, Sprite("cell_normal", {1, 2, 3, 4}), text, line};

  web::FrameWriter writer;
  std::vector<std::string> names;
  const ReadFrame f =
      ReadFrameBuffer(writer.Write(frame, Extents(frame), {0, 5, 200, 100}, std::nullopt), names);
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.y, 5);
  EXPECT_EQ(f.w, 200);
  EXPECT_EQ(f.h, 100);
  // Colours are packed with red in the high byte and alpha in the low one: 8, 10, 26, 255 becomes
  // 08 0a 1a ff.
  EXPECT_EQ(f.background, 0x080a1affu);
  EXPECT_EQ(f.damage, std::nullopt);
  ASSERT_EQ(f.commands.size(), 4u);
  EXPECT_EQ(f.commands[0].color, 0x01020304u);
  EXPECT_EQ(f.commands[0].x, -5);
  EXPECT_EQ(f.commands[1].sprite, "cell_normal");
  EXPECT_EQ(f.commands[1].color & 255, 128u);
  // The empty line is left out; UTF-8 comes through byte for byte.
  EXPECT_EQ(f.commands[2].fontPx, 12);
  ASSERT_EQ(f.commands[2].lines.size(), 2u);
  EXPECT_EQ(f.commands[2].lines[0].text, "AB");
  EXPECT_EQ(f.commands[2].lines[1].text, "É—C");
  EXPECT_EQ(f.commands[2].lines[1].penX, 31);
  EXPECT_EQ(f.commands[2].lines[1].baseline, 59);
  // A text's extent covers its lines' ink past its box; a line's, its round caps.
  EXPECT_EQ(f.commands[2].extent, frontend::LaidOutExtent(text));
  EXPECT_LE(f.commands[2].extent.x, 10);
  EXPECT_FLOAT_EQ(f.commands[3].x1, 10.25f);
  EXPECT_FLOAT_EQ(f.commands[3].y2, 99.125f);
  EXPECT_FLOAT_EQ(f.commands[3].width, 7.5f);
  // The leftmost end is at x = -3.75 and half of the 7.5 width is 3.75, so the round cap reaches
  // about -7.5. The bound of -6 leaves room for rounding.
  EXPECT_LE(f.commands[3].extent.x, -3 - 3);
}

TEST(FrameBuffer, ASpriteNameTravelsOnceAndTheDamageWithTheFrame) {
  frontend::Frame frame;
  frame.size = {100, 100};
  frame.commands = {Sprite("bg_game", {0, 0, 100, 100}), Sprite("cell_normal", {0, 0, 9, 9}),
                    Sprite("cell_normal", {10, 0, 9, 9})};
  web::FrameWriter writer;
  std::vector<std::string> names;
  ReadFrame f = ReadFrameBuffer(writer.Write(frame, Extents(frame), {}, std::nullopt), names);
  // Three sprites share two distinct names, so only two are sent.
  EXPECT_EQ(f.newNames, 2u);
  frame.commands.push_back(Sprite("cell_selected", {10, 0, 9, 9}));
  f = ReadFrameBuffer(
      writer.Write(frame, Extents(frame), {}, std::vector<frontend::PixelRect>{{10, 0, 9, 9}}),
      names);
  EXPECT_EQ(f.newNames, 1u);  // only the new one
  ASSERT_EQ(f.commands.size(), 4u);
  EXPECT_EQ(f.commands[0].sprite, "bg_game");
  EXPECT_EQ(f.commands[2].sprite, "cell_normal");
  EXPECT_EQ(f.commands[3].sprite, "cell_selected");
  EXPECT_THAT(f.damage, testing::Optional(testing::ElementsAre(frontend::PixelRect{10, 0, 9, 9})));
  // A new page starts with no names: they are given again.
  writer.Reset();
  EXPECT_EQ(ReadFrameBuffer(writer.Write(frame, Extents(frame), {}, std::nullopt), names).newNames,
            3u);
}

// The writer keeps its buffers from frame to frame: a smaller frame after a larger one (a drag's
// frames, a panel closed) carries nothing of it, byte for byte as a writer of its own writes it.
TEST(FrameBuffer, AFrameAfterALargerOneHoldsOnlyItself) {
  frontend::Frame large;
  large.size = {300, 300};
  for (int k = 0; k < 20; ++k) {
    frontend::DrawCommand text;
    text.kind = frontend::DrawKind::Text;
    text.rect = {k, k, 100, 20};
    text.fontPx = 14;
    text.lines = {{"A LONG LINE OF TEXT " + std::to_string(k), {k, k, 90, 14}, k, k + 12}};
    large.commands.push_back(text);
  }
  large.commands.push_back(Sprite("cell_normal", {0, 0, 9, 9}));
  frontend::Frame small;
  small.size = {300, 300};
  small.commands = {Sprite("cell_normal", {1, 1, 9, 9})};
  const std::vector<frontend::PixelRect> damage{{1, 1, 9, 9}};

  // Both writers must already have sent cell_normal before the compared write. Without the first
  // write, `fresh` would send the name again and its bytes would differ for that reason alone.
  web::FrameWriter reused, fresh;
  reused.Write(large, Extents(large), {}, std::nullopt);
  fresh.Write(small, Extents(small), {}, std::nullopt);  // names cell_normal, as reused did
  const std::vector<uint8_t> after = reused.Write(small, Extents(small), {}, damage);
  EXPECT_EQ(after, fresh.Write(small, Extents(small), {}, damage));
  // The buffer that introduced the name was never decoded here, so the name is supplied by hand.
  std::vector<std::string> names{"cell_normal"};
  const ReadFrame f = ReadFrameBuffer(after, names);
  ASSERT_EQ(f.commands.size(), 1u);
  EXPECT_EQ(f.commands[0].sprite, "cell_normal");
}

}  // namespace
