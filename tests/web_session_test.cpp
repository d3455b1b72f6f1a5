/*
 * Drives web::Session the way the page does: Start with a canvas size, send pointer and key input,
 * move the game clock with Advance, then read the outcome as JSON from State or as bytes from
 * Frame. PhonePage bundles a session with the helpers, and SessionFixture gives each test a fresh
 * one. Taps are aimed by object path through CentreOf, so they follow the layout. Damage in a
 * frame is relative to the last frame taken, so several tests take a frame just to set the
 * starting point.
 */
#include "frontends/web/web_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/puzzle/board_builder.h"
#include "game/state/state_json.h"
#include "support/frame_reader.h"
#include "support/game_harness.h"

namespace {

using testing_support::ReadFrame;
using testing_support::ReadFrameBuffer;

// The page's session with services in memory.
struct PhonePage {
  web::Session session{frontend::SessionServices{}};
  // This refers into the session's engine, so it must stay declared after `session`: members are
  // initialised in the order of declaration.
  engine::PrefsStore& prefs = session.engine().prefs();

  // A phone: 390 x 844 CSS pixels at 3 pixels each, narrower than the layout's narrowest shape.
  void StartOnPhone(uint64_t seed = 7) {
    web::SessionOptions options;
    options.dataDir = LEXITRAIL_SOURCE_DIR;
    options.seed = seed;
    // A failed ASSERT returns from this helper only, so the calling test carries on after it.
    ASSERT_EQ(session.Start(options, {1170, 2532}, 3.0f), std::nullopt);
  }
  void Tap(const char* path) {
    // A new screen takes no press for a moment; a player's tap comes after it.
    const nlohmann::json blocked = State()["inputBlocked"];
    // Only the "appeared" reason is waited out by moving the clock. For any other reason the press
    // is sent regardless, and the test sees what the game makes of it.
    if (blocked.is_string() && blocked.get<std::string>().find("appeared") != std::string::npos)
      session.Advance(game::AdInputGuard::kNewScreenMicros);
    const auto at = session.CentreOf(path);
    ASSERT_TRUE(at) << path;
    session.PointerDown(at->x, at->y);
    session.PointerUp(at->x, at->y);
  }
  // Each call parses a new snapshot, so a value saved from it does not follow later changes.
  nlohmann::json State() { return nlohmann::json::parse(session.State()); }
};

// PhonePage stays apart from the gtest base so that a plain TEST can also create one at a moment
// of its choosing, as the seed comparison does once its driver is gone.
struct SessionFixture : ::testing::Test, PhonePage {};

TEST(WebSeed, OnlyAPlainWholeNumberIsASeed) {
  EXPECT_EQ(web::ParseSeed("7"), 7u);
  // This is 2^64 - 1, the largest seed. The value one higher, in the list below, must be refused
  // and not wrap round to 0.
  EXPECT_EQ(web::ParseSeed("18446744073709551615"), 18446744073709551615u);
  for (const char* bad : {"", "-1", "+7", "7x", " 7", "0x10", "18446744073709551616"})
    EXPECT_EQ(web::ParseSeed(bad), std::nullopt) << bad;
}

TEST_F(SessionFixture, ThePhoneScreenIsLetterboxedAndTouchesLandWhereTheyAreDrawn) {
  StartOnPhone();
  // 1170 / 2532 is narrower than the layout allows: bars above and below.
  EXPECT_EQ(session.viewport(), (frontend::PixelRect{0, 96, 1170, 2340}));
  EXPECT_EQ(session.engine().screen().width, 1170);
  // The height is held to twice the width: 2 x 1170 = 2340. The remaining 2532 - 2340 = 192 pixels
  // are split into bars of 96, which gives the viewport's y.
  EXPECT_EQ(session.engine().screen().height, 2340);
  Tap("btnPlay");
  EXPECT_EQ(State()["scene"], "HomeScene");
  Tap("btnAnto");
  EXPECT_EQ(State()["scene"], "GameScene");
  EXPECT_EQ(prefs.GetInt("GAME_TYPE"), 0);
}

TEST_F(SessionFixture, TheFrameIsPaintedOnceUntilSomethingChanges) {
  StartOnPhone();
  EXPECT_TRUE(session.Changed());
  std::vector<std::string> names;
  const ReadFrame frame = ReadFrameBuffer(session.Frame(), names);
  EXPECT_EQ(frame.x, 0);
  EXPECT_EQ(frame.y, 96);
  EXPECT_EQ(frame.w, 1170);
  EXPECT_EQ(frame.h, 2340);
  EXPECT_EQ(frame.damage, std::nullopt);  // the first frame is painted whole
  bool play_text = false;
  for (const auto& c : frame.commands)
    if (c.kind == 2 && c.lines.size() == 1 && c.lines[0].text == "PLAY") play_text = true;
  EXPECT_TRUE(play_text);
  // Taking the frame is what clears the change flag; nothing else happened between the two checks.
  EXPECT_FALSE(session.Changed());
  session.Resize({1170, 2532}, 3.0f);  // the same size again still repaints (a new canvas)
  EXPECT_TRUE(session.Changed());
  EXPECT_EQ(ReadFrameBuffer(session.Frame(), names).damage, std::nullopt);
  Tap("btnPlay");
  EXPECT_TRUE(session.Changed());
}

TEST_F(SessionFixture, ADragRepaintsOnlyTheCellsItChanges) {
  StartOnPhone();
  Tap("btnPlay");
  Tap("btnAnto");
  Tap("canvasRequests/panel/btnOK");
  // A negative NextFrameDue means that nothing is scheduled. The limit of 200 steps of 50 ms, 10
  // seconds of game time, keeps an endless animation from hanging the test.
  for (int i = 0; i < 200 && session.NextFrameDue() >= 0; ++i) session.Advance(50'000);
  std::vector<std::string> names;
  ReadFrameBuffer(session.Frame(), names);
  const auto a = session.CentreOf("btn_0_0"), b = session.CentreOf("btn_0_1");
  ASSERT_TRUE(a && b);
  session.PointerDown(a->x, a->y);
  session.Advance(16'000);
  // This frame is taken and dropped so that the press is already painted. The next damage then
  // covers the move alone.
  ReadFrameBuffer(session.Frame(), names);
  session.PointerMove(b->x, b->y);
  session.Advance(16'000);
  const ReadFrame f = ReadFrameBuffer(session.Frame(), names);
  ASSERT_TRUE(f.damage);
  ASSERT_FALSE(f.damage->empty());
  double area = 0;
  for (const frontend::PixelRect& r : *f.damage) {
    // Overlapping rectangles are counted twice, so the sum can only overstate the painted area and
    // the limit below stays strict.
    area += static_cast<double>(r.w) * r.h;
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, f.w);
  }
  EXPECT_LT(area, 0.25 * f.w * f.h) << "a pick repaints its cells and line, not the screen";
  session.PointerUp(b->x, b->y);
}

TEST_F(SessionFixture, ThePickedCellsAreReadAloneAsTheStateHasThem) {
  StartOnPhone();
  EXPECT_EQ(session.Selection(), "null");  // the title: no puzzle
  Tap("btnPlay");
  Tap("btnAnto");
  Tap("canvasRequests/panel/btnOK");
  for (int i = 0; i < 200 && session.NextFrameDue() >= 0; ++i) session.Advance(50'000);
  EXPECT_EQ(session.Selection(), "[]");
  const nlohmann::json path = State()["answerPath"];
  // The optional is dereferenced unchecked, so this may be called only for cells that are on the
  // board. The three cells used below also need an answer path at least that long.
  auto centre = [&](const nlohmann::json& cell) {
    return *session.CentreOf("btn_" + std::to_string(cell[0].get<int>()) + "_" +
                             std::to_string(cell[1].get<int>()));
  };
  const engine::Vec2 a = centre(path[0]), b = centre(path[1]), c = centre(path[2]);
  session.PointerDown(a.x, a.y);
  session.PointerMove(b.x, b.y);
  session.PointerMove(c.x, c.y);
  EXPECT_EQ(nlohmann::json::parse(session.Selection()), State()["selection"]);
  EXPECT_EQ(nlohmann::json::parse(session.Selection()),
            nlohmann::json::array({path[0], path[1], path[2]}));
  session.PointerMove(b.x, b.y);  // back: the last one drops
  EXPECT_EQ(nlohmann::json::parse(session.Selection()), nlohmann::json::array({path[0], path[1]}));
  session.PointerUp(b.x, b.y);
}

TEST_F(SessionFixture, ATurnedPhoneKeepsThePortraitScreenBetweenBars) {
  StartOnPhone();
  session.Resize({2532, 1170}, 3.0f);
  const frontend::PixelRect v = session.viewport();
  EXPECT_EQ(v.h, 1170);
  EXPECT_LT(v.w, 1170);
  // The height is now the limiting side, so the bars stand left and right and the portrait screen
  // is centred between them.
  EXPECT_EQ(v.x, (2532 - v.w) / 2);
  // The buttons follow the new layout, so a tap still lands on them.
  Tap("btnPlay");
  EXPECT_EQ(State()["scene"], "HomeScene");
}

TEST(WebSession, TheSameSeedGivesTheSameBoardAsTheHeadlessDriver) {
  nlohmann::json expected;
  {
    // The driver's game on its own screen size, with the game's own lists (one engine at a time).
    testing_support::HarnessOptions driver_options;
    driver_options.seed = 7;
    driver_options.wordsDir.reset();
    testing_support::GameHarness driver(driver_options);
    driver.StartAtTitle();
    driver.headless.Tap("btnPlay");
    driver.headless.Tap("btnAnto");
    expected = game::StateJson(driver.engine, driver.game->ads(), driver.game->inputGuard(), 0);
  }
  PhonePage page;
  page.StartOnPhone(7);
  page.Tap("btnPlay");
  page.Tap("btnAnto");
  // The two games run on different screen sizes, so equal boards show that the seed and the taps
  // decide the board, not the layout.
  EXPECT_EQ(page.State()["board"], expected["board"]);
  EXPECT_EQ(page.State()["answerPath"], expected["answerPath"]);
}

TEST_F(SessionFixture, TimedStepsAreDueOnTheGameClockAndOnlyInputWakesAnIdleGame) {
  StartOnPhone();
  // The ad networks start up on the title screen.
  while (session.NextFrameDue() >= 0) {
    // The clock goes one microsecond past the due time, so the step has certainly come due and
    // each round makes progress. A due time in the past would fail the check below.
    const int64_t due = session.NextFrameDue();
    ASSERT_GE(due, session.engine().nowMicros());
    session.Advance(due - session.engine().nowMicros() + 1);
    ASSERT_LT(session.engine().now(), 30.0) << "the title screen never settles";
  }
  EXPECT_EQ(session.NextFrameDue(), -1);
}

TEST_F(SessionFixture, ThePageLoadsAheadTheSoundsTheGamePlays) {
  StartOnPhone();
  const std::vector<std::string> clips = session.SoundClips();
  // The match is exact, so a clip added to or dropped from the game needs a change here as well.
  EXPECT_THAT(
      clips, ::testing::UnorderedElementsAre("click", "cell_touch", "txt_touch", "right", "wrong"));
  for (const std::string& clip : clips)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(LEXITRAIL_SOURCE_DIR) +
                                                 "/assets/sounds/" + clip + ".wav"))
        << clip;
}

TEST_F(SessionFixture, AGameThatCannotStartSaysWhy) {
  web::SessionOptions options;
  options.dataDir = "/nonexistent";
  const auto error = session.Start(options, {1170, 2532}, 3.0f);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("/nonexistent"), std::string::npos) << *error;
  // After a failed start the page may still forward input; it must neither crash nor ask for a
  // repaint.
  session.PointerDown(10, 10);  // and input does nothing
  EXPECT_FALSE(session.Changed());
}

}  // namespace

namespace {

TEST_F(SessionFixture, ThePagesKeysReachTheGameByName) {
  StartOnPhone();
  EXPECT_TRUE(session.Key("enter"));  // the title's PLAY
  EXPECT_EQ(State()["scene"], "HomeScene");
  EXPECT_TRUE(session.Key("down"));
  EXPECT_TRUE(session.Key("enter"));  // the first game type
  EXPECT_EQ(State()["scene"], "GameScene");
  EXPECT_EQ(prefs.GetInt("GAME_TYPE"), 0);
  // A key the game has no use for is not one of its keys.
  for (const char* unknown : {"", "Enter", "tab", "q"})
    EXPECT_FALSE(session.Key(unknown)) << unknown;
}

TEST_F(SessionFixture, APageHiddenDuringTheWaitBeforeThePanelHasTheSolvedLevelSaved) {
  StartOnPhone();
  session.Advance(1'000'000);
  // Progress is written straight into the preferences and the scene loaded directly, so the level
  // opens at level 1 with 40 coins without playing up to it.
  prefs.SetInt("GAME_TYPE", 0);
  prefs.SetInt("CURRENT_LEVEL_0", 1);
  prefs.SetInt("TOTAL_COIN", 40);
  session.engine().LoadSceneNow("GameScene");
  session.Advance(game::AdInputGuard::kNewScreenMicros);
  const nlohmann::json path = State()["answerPath"];
  ASSERT_FALSE(path.empty());
  // ASSERT cannot be used in a lambda that returns a value, so a missing cell is recorded by
  // EXPECT and the origin is returned in its place.
  auto cell = [&](const nlohmann::json& p) {
    const auto at = session.CentreOf(game::CellName(p[0].get<int>(), p[1].get<int>()));
    EXPECT_TRUE(at);
    return at.value_or(engine::Vec2{});
  };
  session.PointerDown(cell(path.front()).x, cell(path.front()).y);
  // The path starts with the cell already pressed, so the first move stays where it is.
  for (const nlohmann::json& p : path) session.PointerMove(cell(p).x, cell(p).y);
  session.PointerUp(cell(path.back()).x, cell(path.back()).y);
  session.Advance(1'000'000);
  // The page hides one second into the wait; its clock stops there.
  EXPECT_TRUE(session.Settle());
  EXPECT_EQ(State()["prefs"]["CURRENT_LEVEL_0"], 2);
  // The solved level pays 5 coins, 40 + 5 = 45, and moves the level from 1 to 2 while the success
  // panel is still closed.
  EXPECT_EQ(State()["prefs"]["TOTAL_COIN"], 45);
  EXPECT_EQ(State()["panels"]["canvasSuccess"], false);
  // A pagehide after the hide settles nothing more; shown again, the panel opens on time.
  EXPECT_FALSE(session.Settle());
  // With the second before the hide, this makes 2.6 seconds since the release, enough for the
  // panel to open. The checks after it show that the reward is not paid a second time.
  session.Advance(1'600'000);
  EXPECT_EQ(State()["panels"]["canvasSuccess"], true);
  EXPECT_EQ(State()["prefs"]["TOTAL_COIN"], 45);
  EXPECT_EQ(State()["prefs"]["CURRENT_LEVEL_0"], 2);
}

TEST_F(SessionFixture, ThePagesReducedMotionSetsAndSavesTheGamesOwnSwitch) {
  StartOnPhone();
  Tap("btnPlay");
  Tap("btnAnto");
  // The switch is changed in the middle of a game, and both the store and the reported state must
  // follow it at once.
  session.SetReduceMotion(true);
  EXPECT_EQ(prefs.GetInt("REDUCE_MOTION"), 1);
  EXPECT_EQ(State()["prefs"]["REDUCE_MOTION"], 1);
  session.SetReduceMotion(false);
  EXPECT_EQ(prefs.GetInt("REDUCE_MOTION"), 0);
}

}  // namespace
