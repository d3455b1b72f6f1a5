// The puzzle screen's small texts on every shape of screen the game takes, measured in the frame
// every frontend paints: the longest level caption fits between the gear and the light bulb with
// room to spare, the balance stays readable up to 9,999,999 and turns compact beyond, a coin
// change floating up never reaches the caption, and a short notice covers no button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/geometry.h"
#include "frontends/common/text_layout.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "support/game_harness.h"

namespace {

using frontend::DrawCommand;
using frontend::DrawKind;
using frontend::PixelRect;
using testing_support::GameHarness;

struct Shape {
  const char* name;
  frontend::Size drawable;  // what the window or the page gives the game, in device pixels
  int pixelsPerPoint;       // device pixels to a CSS pixel (1 on the desktop)
  // False where the game's column is too narrow to read and the web page asks the player to turn
  // the phone upright over it: everything still fits there, at whatever size it takes.
  bool readable = true;
};

// The desktop's smallest window, very wide and very tall ones and the usual one (each
// letterboxed to the game's own shape), and a phone held upright and turned.
const Shape kShapes[] = {
    {"smallest window", {288, 512}, 1}, {"wide window", {3000, 512}, 1},
    {"tall window", {288, 3000}, 1},    {"usual window", {450, 800}, 1},
    {"phone upright", {1170, 2532}, 3}, {"phone turned", {2532, 1170}, 3, false},
};

testing_support::HarnessOptions ForShape(const Shape& shape) {
  const PixelRect game = frontend::GameViewport(shape.drawable);
  testing_support::HarnessOptions options;
  options.width = game.w;
  options.height = game.h;
  options.dpi = 0;
  options.wordsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/words";  // the real last levels
  return options;
}

frontend::Frame FrameOf(GameHarness& h) {
  return frontend::BuildFrame(h.engine, h.game->ads().Screen(),
                              [](const std::string&) { return 0.0f; });
}

std::optional<DrawCommand> Find(const frontend::Frame& frame, DrawKind kind,
                                const std::string& name) {
  for (const DrawCommand& c : frame.commands)
    if (c.kind == kind && c.name == name) return c;
  return std::nullopt;
}

// The pixels the text's lines take, all of them together.
PixelRect InkOf(const DrawCommand& text) {
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const frontend::TextLine& line : text.lines) {
    if (line.text.empty()) continue;
    left = std::min(left, line.box.x);
    top = std::min(top, line.box.y);
    right = std::max(right, line.box.x + line.box.w);
    bottom = std::max(bottom, line.box.y + line.box.h);
  }
  return {left, top, right - left, bottom - top};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::u32string Wide(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// The caption of each type's last level, the widest of them at the size the caption asks for.
std::pair<int, std::string> LongestCaption() {
  const frontend::FontSize font(frontend::GameFont(), 34);
  std::pair<int, std::string> widest{-1, ""};
  for (size_t type = 0; type < game::Common::maxLevels.size(); ++type) {
    const std::string count = std::to_string(game::Common::maxLevels[type]);
    const std::string caption = game::Common::gTypeNames[type] + "-LEVEL " + count + "/" + count;
    if (font.MeasureLine(Wide(caption)).width > font.MeasureLine(Wide(widest.second)).width)
      widest = {static_cast<int>(type), caption};
  }
  return widest;
}

void OpenLastLevel(GameHarness& h, int type, int coins) {
  h.prefs.SetInt("GAME_TYPE", type);
  h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type),
                 game::Common::maxLevels[static_cast<size_t>(type)] - 1);
  h.prefs.SetInt("TOTAL_COIN", coins);
  h.Load("GameScene");
}

TEST(HudLayout, TheLongestCaptionFitsBetweenTheGearAndTheBulbWithRoomOnEveryShape) {
  const auto [type, caption] = LongestCaption();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    GameHarness h(ForShape(shape));
    OpenLastLevel(h, type, 0);
    const frontend::Frame frame = FrameOf(h);
    const auto text = Find(frame, DrawKind::Text, caption);
    const auto gear = Find(frame, DrawKind::Sprite, "icon_settings");
    const auto bulb = Find(frame, DrawKind::Sprite, "icon_hint");
    ASSERT_TRUE(text && gear && bulb) << caption;
    EXPECT_TRUE(text->fits);
    ASSERT_EQ(text->lines.size(), 1u);
    const PixelRect ink = InkOf(*text);
    // At least 8 reference pixels clear of each button, however small the screen.
    const int margin = std::max(2, static_cast<int>(std::floor(8 * h.engine.screen().scale())));
    EXPECT_GE(ink.x - (gear->rect.x + gear->rect.w), margin);
    EXPECT_GE(bulb->rect.x - (ink.x + ink.w), margin);
    // Shrunk only as far as it must: still readable.
    if (shape.readable) {
      EXPECT_GE(text->fontPx, 9 * shape.pixelsPerPoint);
    }
  }
}

TEST(HudLayout, TheBalanceIsReadableUpToSevenDigitsAndOnScreen) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    GameHarness h(ForShape(shape));
    OpenLastLevel(h, 1, 9'999'999);
    const frontend::Frame frame = FrameOf(h);
    const auto balance = Find(frame, DrawKind::Text, "9999999");
    const auto bulb = Find(frame, DrawKind::Sprite, "icon_hint");
    ASSERT_TRUE(balance && bulb);
    EXPECT_TRUE(balance->fits);
    if (shape.readable) {
      EXPECT_GE(balance->fontPx,
                frontend::kReadableFontPx * static_cast<float>(shape.pixelsPerPoint));
    }
    const PixelRect ink = InkOf(*balance);
    EXPECT_GE(ink.x, 0);
    EXPECT_LE(ink.x + ink.w, frame.size.w);
    EXPECT_FALSE(Overlap(ink, bulb->rect));
  }
}

TEST(HudLayout, ABalanceBeyondSevenDigitsShowsCompactAndNeverMoreThanIsThere) {
  const struct {
    int32_t coins;
    const char* shown;
  } cases[] = {
      {0, "0"},
      {999'999, "999999"},
      {9'999'999, "9999999"},
      {10'000'000, "10.0M"},
      {12'399'999, "12.3M"},
      {99'999'999, "99.9M"},
      {100'000'000, "100M"},
      {999'999'999, "999M"},
      {1'000'000'000, "1.0B"},
      {INT32_MAX, "2.1B"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::BalanceText(c.coins), c.shown) << c.coins;

  GameHarness h;
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.prefs.SetInt("TOTAL_COIN", INT32_MAX);
  h.Load("GameScene");
  EXPECT_EQ(h.TextAt("HUD/txtCoins"), "2.1B");
  game::Common::AddCoins(-2'047'483'647);
  EXPECT_EQ(h.TextAt("HUD/txtCoins"), "100M");
}

TEST(HudLayout, ACoinChangeFloatsUpWithoutReachingTheCaptionOrTheWord) {
  const auto [type, caption] = LongestCaption();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    GameHarness h(ForShape(shape));
    OpenLastLevel(h, type, 9'999'999);
    const std::string word = h.TextAt("txtSrc");
    game::Common::AddCoins(-game::Common::COIN_PER_HINT);
    int frames_seen = 0;
    for (int frame = 0; frame < 70; ++frame) {
      const frontend::Frame f = FrameOf(h);
      const auto moving = Find(f, DrawKind::Text,
                               "\u2212"
                               "100");
      if (moving) {
        ++frames_seen;
        const auto above = Find(f, DrawKind::Text, caption);
        const auto below = Find(f, DrawKind::Text, word);
        ASSERT_TRUE(above && below);
        EXPECT_FALSE(Overlap(InkOf(*moving), InkOf(*above))) << "frame " << frame;
        EXPECT_FALSE(Overlap(InkOf(*moving), InkOf(*below))) << "frame " << frame;
        const auto balance = Find(f, DrawKind::Text, "9999899");
        ASSERT_TRUE(balance);
        EXPECT_FALSE(Overlap(InkOf(*moving), InkOf(*balance))) << "frame " << frame;
      }
      h.headless.RunFrame();
    }
    EXPECT_GT(frames_seen, 30);
  }
}

// Every active button's rectangle on screen now.
std::vector<std::pair<std::string, engine::Rect>> ButtonRects(const engine::Engine& engine) {
  std::vector<std::pair<std::string, engine::Rect>> out;
  engine.ForEachObject([&](engine::Object& o) {
    if (o.activeInHierarchy() && o.GetComponent<engine::Button>() != nullptr)
      out.emplace_back(o.Path(), o.ScreenRect());
  });
  return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(HudLayout, TheNoticeCoversNoButtonOnTheBoardTheSettingsOrTheLevelCompletePanel) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    GameHarness h(ForShape(shape));
    OpenLastLevel(h, 0, 500);
    const auto check = [&h](const char* where) {
      game::GameFace::Inst->ShowNotice(game::Common::kNoBrowserNotice);
      const engine::Object& notice = *h.engine.Find("notice").at(0);
      const engine::Rect at = notice.ScreenRect();
      for (const auto& [path, rect] : ButtonRects(h.engine))
        EXPECT_FALSE(Overlap(at, rect)) << where << ": the notice covers " << path;
      // It stays on screen.
      EXPECT_GE(at.x, 0) << where;
      EXPECT_LE(at.x + at.w, static_cast<float>(h.engine.screen().width)) << where;
      EXPECT_LE(at.y + at.h, static_cast<float>(h.engine.screen().height)) << where;
    };
    check("the board");
    h.headless.Tap("HUD/btnSettings");
    check("the settings panel");
    h.headless.Tap("canvasSettings/panel/btnClose");
    h.DragAlong(game::GameScene::Inst->AnswerPath());
    h.headless.RunFor(2.6);
    ASSERT_TRUE(h.Shown("canvasSuccess"));
    check("the level-complete panel");
  }
}

// HOW TO PLAY: the type's definition, how to play below it, and on the desktop the keys, in a
// dialog tall enough to read it on the smallest shape; the next offer is the usual size again.
TEST(HudLayout, HowToPlayKeepsTheDefinitionAddsHowToPlayAndStaysReadable) {
  for (const bool keyboard : {false, true}) {
    const std::string text = game::HowToPlayText(1, keyboard);
    EXPECT_EQ(text.rfind(game::Common::defs[1] + "\n\n", 0), 0u) << text;
    for (const char* part :
         {"TOUCHING LETTERS", "DIAGONALS COUNT", "DRAG BACK TO UNDO", "LIGHT BULB BUYS A HINT"})
      EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(text.find("KEYS:") != std::string::npos, keyboard);
  }
  // Picking by taps says so instead of the drag.
  const std::string tapping = game::HowToPlayText(0, false, true);
  EXPECT_NE(tapping.find("TAP TOUCHING LETTERS"), std::string::npos);
  EXPECT_EQ(tapping.find("DRAG"), std::string::npos);
  for (const Shape& shape : kShapes) {
    if (!shape.readable) continue;
    SCOPED_TRACE(shape.name);
    GameHarness h(ForShape(shape));
    OpenLastLevel(h, 1, 0);
    h.headless.Tap("HUD/btnSettings");
    h.headless.Tap("canvasSettings/panel/btnHowToPlay");
    const std::string text = game::HowToPlayText(1, false);
    ASSERT_EQ(h.TextAt("canvasRequests/panel/txtContent"), text);
    auto shown = Find(FrameOf(h), DrawKind::Text, text);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->fits);
    EXPECT_GE(shown->fontPx, frontend::kReadableFontPx * static_cast<float>(shape.pixelsPerPoint));
    h.headless.Tap("canvasRequests/panel/btnOK");
    h.headless.Tap("HUD/btnHint");
    const engine::Object& panel = *h.engine.Find("canvasRequests/panel").at(0);
    EXPECT_EQ(panel.layout.size.y, 600);
  }
}

}  // namespace
