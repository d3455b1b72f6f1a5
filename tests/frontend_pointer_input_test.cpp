/*
 * Feeds presses, moves, releases and cancels to a PointerInput wired to a running game harness,
 * and checks which of them come out at its sink. Presses on the game come out as positioned
 * events, while a full-screen ad swallows them and yields at most a close. The sink here only
 * records, so the tests read the ad's own screen state to see whether it really closed. A test
 * must first bring the game to the title or to a playing video.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/common/geometry.h"
#include "frontends/common/pointer_input.h"
#include "support/game_harness.h"

namespace {

// What reaches the game, as "down x,y" lines.
struct RecordingSink final : frontend::PointerInput::Sink {
  void Down(engine::Vec2 p) override { Add("down", p); }
  void Move(engine::Vec2 p) override { Add("move", p); }
  void Up(engine::Vec2 p) override { Add("up", p); }
  void Drop() override { lines.push_back("drop"); }
  void Cancel() override { lines.push_back("cancel"); }
  void AdClosed() override { lines.push_back("ad closed"); }
  void BannerClicked() override { lines.push_back("banner"); }
  void Add(const char* what, engine::Vec2 p) {
    // Coordinates are cut to whole numbers, not rounded: 106.67 is written as 106.
    lines.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)));
  }
  // Not cleared during a test, so each comparison covers everything since its start, and an
  // unexpected drop or banner event fails it too.
  std::vector<std::string> lines;
};

struct PointerInputTest : ::testing::Test {
  // Declared first because input's initializer reads the engine, ads and guard out of it.
  testing_support::GameHarness h;
  RecordingSink sink;
  frontend::PointerInput input{h.engine, h.game->ads(), h.game->inputGuard(), sink};

  // The puzzle with a rewarded video playing over it.
  void VideoUp() {
    // The hint button and then OK bring up the video; the assertion below stops this helper if it
    // did not appear.
    h.StartRunThenPuzzle(0, 1, 0);
    h.headless.Tap("btnHint");
    h.headless.RunFor(1.0);
    h.headless.Tap("btnOK");
    h.headless.RunFor(0.1);
    ASSERT_TRUE(h.game->ads().Screen().fullscreen);
    // A new ad takes no press at first, close button included.
    h.headless.RunFor(static_cast<double>(game::AdInputGuard::kNewAdMicros) / 1e6);
  }
  // Taken from the layout at the current screen size, so the tests hold no fixed button position.
  engine::Vec2 CloseButton() {
    const engine::Screen& s = h.engine.screen();
    const engine::Rect r = frontend::LayoutFullscreenAd({s.width, s.height}, s.scale()).close;
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

TEST_F(PointerInputTest, ADragReachesTheGameInStepsNoLongerThanTheDragStep) {
  h.StartAtTitle();
  input.SetDragStep(4);
  input.Down({100, 100});
  input.Move({110, 100});
  input.Up({110, 104});
  // Ten units at a step of 4 take three moves of 3.33 each. The release first moves to its own
  // point, then lifts.
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"down 100,100", "move 103,100", "move 106,100",
                                                  "move 110,100", "move 110,104", "up 110,104"}));
}

TEST_F(PointerInputTest, OnePointerAtATime) {
  h.StartAtTitle();
  input.Down({100, 100});
  input.Down({300, 300});  // a second finger
  input.Up({100, 100});
  input.Up({300, 300});  // its release finds nothing pressed
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"down 100,100", "move 100,100", "up 100,100"}));
  EXPECT_FALSE(input.pressed());
}

TEST_F(PointerInputTest, ACancelledPressReachesTheGameAsACancelWithNoRelease) {
  h.StartAtTitle();
  input.Down({100, 100});
  input.Move({100, 102});
  input.Cancel();
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"down 100,100", "move 100,102", "cancel"}));
  EXPECT_FALSE(input.pressed());
  input.Up({100, 102});  // the release after it finds nothing pressed
  input.Cancel();
  EXPECT_EQ(sink.lines.size(), 3u);
  input.Down({200, 200});  // and the next press is the game's again
  EXPECT_EQ(sink.lines.back(), "down 200,200");
}

TEST_F(PointerInputTest, ACancelledPressOnAnAdReachesNothing) {
  VideoUp();
  input.Down(CloseButton());
  input.Cancel();
  // Released right on the button, so only the cancel can explain the ad staying up.
  input.Up(CloseButton());  // no close: the press was called off
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_TRUE(h.game->ads().Screen().fullscreen);
}

TEST_F(PointerInputTest, AFullScreenAdTakesEveryPressAndOnlyItsCloseButtonActs) {
  VideoUp();
  input.Down({50, 50});  // beside the close button
  input.Move({60, 60});
  input.Up({60, 60});
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_TRUE(h.game->ads().Screen().fullscreen);

  input.Down(CloseButton());
  input.Up({50, 50});  // let go elsewhere: not a close
  EXPECT_TRUE(h.game->ads().Screen().fullscreen);

  input.Down(CloseButton());
  input.Up(CloseButton());
  // The sole entry, so the two earlier presses left no trace.
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"ad closed"}));
  EXPECT_FALSE(h.game->ads().Screen().fullscreen);
}

TEST_F(PointerInputTest, HoveringOverAFullScreenAdReachesNothing) {
  VideoUp();
  input.Move({100, 100});
  EXPECT_TRUE(sink.lines.empty());
}

}  // namespace
