// The game session every frontend drives: its services outlive the game, the screen and camera
// follow the surface, input goes through the pointer routing and the ad guard once and is seen
// at the edge, and a frame is asked for exactly when what it shows changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "frontends/common/game_session.h"
#include "game/config.h"
#include "game/progress/progress.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"

namespace {

using engine::Key;
using engine::Vec2;
using frontend::GameSession;
using frontend::PointerInput;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What reaches the game at the session's edge, one line per event.
struct Watcher final : frontend::InputObserver {
  void PointerDown(Vec2) override { seen.push_back("down"); }
  void PointerMove(Vec2) override { seen.push_back("move"); }
  void PointerUp(Vec2) override { seen.push_back("up"); }
  void PointerCancelled() override { seen.push_back("cancel"); }
  void KeyDelivered(Key key) override {
    seen.push_back(std::string("key ") + engine::KeyName(key));
  }
  void AdClosed() override { seen.push_back("ad closed"); }
  void BannerClicked() override { seen.push_back("banner"); }
  void ScreenChanged(const engine::Screen& s) override {
    seen.push_back("screen " + std::to_string(s.width) + "x" + std::to_string(s.height));
  }
  std::vector<std::string> seen;
};

// Notes whether the engine was still there when it went, and counts what it was asked to play.
struct Speaker final : engine::AudioOutput {
  explicit Speaker(bool* engineAtEnd, int* plays) : engine_at_end(engineAtEnd), plays(plays) {}
  ~Speaker() override { *engine_at_end = engine::Engine::HasCurrent(); }
  void PlayOneShot(const std::string&, float) override { ++*plays; }
  bool* engine_at_end;
  int* plays;
};

struct Browser final : engine::UrlOpener {
  explicit Browser(bool* engineAtEnd) : engine_at_end(engineAtEnd) {}
  ~Browser() override { *engine_at_end = engine::Engine::HasCurrent(); }
  void Open(const std::string&, engine::UrlFailed) override {}
  bool* engine_at_end;
};

frontend::Surface Window(int w, int h, float pixelsPerPoint = 1) {
  return {{w, h},
          {static_cast<int>(w * pixelsPerPoint), static_cast<int>(h * pixelsPerPoint)},
          320,
          pixelsPerPoint};
}

game::GameOptions TestGame() {
  game::GameOptions options;
  options.assetsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets";
  options.scenesDir = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes";
  options.wordsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/tests/data/words";
  return options;
}

class GameSessionTest : public ::testing::Test {
 protected:
  // On the title screen in a 750 x 1334 window, watched from here on.
  void StartGame(frontend::Surface surface = Window(750, 1334)) {
    session.MakeGame(TestGame(), 7);
    session.Resize(surface);
    session.Start();
    session.SetObserver(&watcher);
  }
  Vec2 Centre(const char* path) {
    const auto found = session.engine().Find(path);
    EXPECT_EQ(found.size(), 1u) << path;
    return found.empty() ? Vec2{} : found.front()->ScreenPosition();
  }
  void Tap(Vec2 p) {
    session.PointerDown(p);
    session.PointerUp(p);
  }
  void Tap(const char* path) { Tap(Centre(path)); }
  // A new screen takes no press for a moment.
  void WaitOutNewScreen() {
    session.RunFor(static_cast<double>(game::AdInputGuard::kNewScreenMicros) / 1e6);
  }
  // A press on the answer's first cell, a move through every cell of it, and the release.
  void DragAnswer() {
    const std::vector<game::GridPos> path = game::GameScene::Inst->AnswerPath();
    session.PointerDown(Centre(game::CellName(path[0].row, path[0].col).c_str()));
    for (const game::GridPos& p : path)
      session.PointerMove(Centre(game::CellName(p.row, p.col).c_str()));
    session.PointerUp(Centre(game::CellName(path.back().row, path.back().col).c_str()));
  }
  // The puzzle with a rewarded video playing over it, the watcher's lines cleared.
  void VideoUp(bool takingPresses = true) {
    StartGame();
    session.RunFor(0.7);
    session.engine().prefs().SetInt("GAME_TYPE", 0);
    session.engine().prefs().SetInt("CURRENT_LEVEL_0", 1);
    session.engine().prefs().SetInt("TOTAL_COIN", 0);
    session.engine().LoadSceneNow("GameScene");
    WaitOutNewScreen();  // a second in, as before the moment a new screen waits
    Tap("btnHint");
    session.RunFor(1.0);
    Tap("btnOK");
    session.RunFor(0.1);
    ASSERT_TRUE(session.ads().Screen().fullscreen);
    // A new ad takes no press at first, close button included.
    if (takingPresses) session.RunFor(static_cast<double>(game::AdInputGuard::kNewAdMicros) / 1e6);
    watcher.seen.clear();
  }
  Vec2 CloseButton() {
    const engine::Screen& s = session.engine().screen();
    return frontend::LayoutFullscreenAd({s.width, s.height}, s.scale()).close.center();
  }
  std::string Scene() { return session.engine().activeSceneName(); }

  GameSession session{frontend::SessionServices{}};
  Watcher watcher;
};

TEST(GameSessionServices, OutliveTheEngineAndTheGameAndHearEverySound) {
  bool engine_at_first_end = false, engine_at_last_end = true, engine_at_urls_end = true;
  int first_plays = 0, last_plays = 0;
  {
    frontend::SessionServices services;
    services.audio = std::make_unique<Speaker>(&engine_at_first_end, &first_plays);
    services.urls = std::make_unique<Browser>(&engine_at_urls_end);
    GameSession session(std::move(services));
    session.MakeGame(TestGame(), 7);
    session.Resize(Window(750, 1334));
    session.Start();
    const Vec2 play = session.engine().Find("btnPlay").front()->ScreenPosition();
    session.PointerDown(play);
    session.PointerUp(play);
    EXPECT_EQ(session.clicks(), 1);
    EXPECT_EQ(first_plays, 1);
    // A new output (the sound device opened late) takes over; the clicks keep counting.
    session.SetAudio(std::make_unique<Speaker>(&engine_at_last_end, &last_plays));
    EXPECT_TRUE(engine_at_first_end);
    session.engine().audio().PlayOneShot("click", 1);
    session.engine().audio().PlayOneShot("right", 1);
    EXPECT_EQ(session.clicks(), 2);
    EXPECT_EQ(last_plays, 2);
    EXPECT_EQ(first_plays, 1);
  }
  EXPECT_FALSE(engine_at_last_end);
  EXPECT_FALSE(engine_at_urls_end);
}

TEST_F(GameSessionTest, TheScreenFollowsTheSurfaceBetweenBarsAndTheCameraFitsIt) {
  StartGame(Window(1000, 1000));
  // A square window is wider than the layout allows: bars at the sides.
  EXPECT_EQ(session.mapping().viewport, (frontend::PixelRect{205, 0, 590, 1000}));
  EXPECT_EQ(session.engine().screen().width, 590);
  EXPECT_EQ(session.engine().screen().height, 1000);
  EXPECT_FLOAT_EQ(session.engine().camera().orthographicSize, 5.0f);

  EXPECT_TRUE(session.Resize(Window(450, 800, 2)));
  EXPECT_EQ(session.engine().screen().width, 900);
  EXPECT_EQ(session.engine().screen().height, 1600);
  EXPECT_FLOAT_EQ(session.engine().camera().orthographicSize, 8.0f);
  // A window point lands on the game where it is drawn.
  const Vec2 play = Centre("btnPlay");
  const Vec2 window = session.mapping().GameToWindow(play);
  const Vec2 back = session.mapping().WindowToGame(window.x, window.y);
  EXPECT_NEAR(back.x, play.x, 0.01f);
  EXPECT_NEAR(back.y, play.y, 0.01f);

  session.TakeFrame();
  EXPECT_FALSE(session.Resize(Window(450, 800, 2)));  // the same again: no change...
  EXPECT_TRUE(session.Changed());                     // ...but a new frame all the same
  EXPECT_THAT(watcher.seen, ElementsAre("screen 900x1600"));
}

TEST_F(GameSessionTest, DragsAreCutIntoStepsOfFourPoints) {
  StartGame(Window(450, 800, 2));
  const Vec2 from = Centre("btnPlay");
  session.PointerDown(from);
  session.PointerMove({from.x + 80, from.y});  // 40 points: ten steps of 8 pixels
  EXPECT_EQ(std::count(watcher.seen.begin(), watcher.seen.end(), "move"), 10);

  // A script's pointer jumps as written.
  session.PointerUp({from.x + 80, from.y});
  WaitOutNewScreen();  // the release clicked PLAY
  session.SetScreen({750, 1334, 320});
  EXPECT_EQ(session.mapping().viewport, (frontend::PixelRect{0, 0, 750, 1334}));
  watcher.seen.clear();
  session.PointerDown(from);
  session.PointerMove({from.x, from.y - 400});
  EXPECT_THAT(watcher.seen, ElementsAre("down", "move"));
}

TEST_F(GameSessionTest, APlayersTapReachesTheGameThroughTheEdge) {
  StartGame();
  Tap("btnPlay");
  EXPECT_EQ(Scene(), "HomeScene");
  EXPECT_THAT(watcher.seen, ElementsAre("down", "move", "move", "up"));
  EXPECT_EQ(session.clicks(), 1);
}

TEST_F(GameSessionTest, AFullScreenAdTakesThePressesAndItsCloseButtonClosesIt) {
  VideoUp();
  std::string why;
  EXPECT_EQ(session.PressRoute(Centre("btn_2_2"), &why), PointerInput::Route::Ad);
  EXPECT_EQ(why, "the rewarded video of the second network is on screen");
  EXPECT_EQ(session.PressRoute(CloseButton(), nullptr), PointerInput::Route::AdClose);
  Tap("btn_2_2");
  EXPECT_THAT(watcher.seen, IsEmpty());

  Tap(CloseButton());
  EXPECT_FALSE(session.ads().Screen().fullscreen);
  EXPECT_THAT(watcher.seen, ElementsAre("ad closed"));
  // For a moment after, a press aimed at the close button lands on nothing.
  EXPECT_EQ(session.PressRoute(Centre("btn_2_2"), &why), PointerInput::Route::Gate);
  EXPECT_THAT(why, HasSubstr("closed 0.000 s ago"));
  Tap("btn_2_2");
  EXPECT_THAT(watcher.seen, ElementsAre("ad closed"));
  session.RunFor(0.3);
  EXPECT_EQ(session.PressRoute(Centre("btn_2_2"), &why), PointerInput::Route::Game);
}

TEST_F(GameSessionTest, KeysReachTheGameOnceAndOnlyArrowsAndBackspaceRepeat) {
  StartGame();
  EXPECT_EQ(session.Key(Key::Enter, true), "");  // a held Enter's repeat does nothing
  EXPECT_EQ(Scene(), "TitleScene");
  EXPECT_EQ(session.Key(Key::Enter), "");
  EXPECT_EQ(Scene(), "HomeScene");
  EXPECT_EQ(session.Key(Key::Down, true), "");
  EXPECT_THAT(watcher.seen, ElementsAre("key enter", "key down"));
}

TEST_F(GameSessionTest, KeysUnderAnAdAreRefusedUnseenAndEscapeClosesIt) {
  VideoUp();
  EXPECT_EQ(session.Key(Key::Enter), "the rewarded video of the second network is on screen");
  EXPECT_THAT(watcher.seen, IsEmpty());
  EXPECT_EQ(session.Key(Key::Escape), "");
  EXPECT_FALSE(session.ads().Screen().fullscreen);
  EXPECT_THAT(watcher.seen, ElementsAre("key escape"));
}

// Level 2 solved, with the interstitial over the level-complete panel; `seconds`: how long it
// stays by itself (nothing: until closed).
class AdGuardAtTheEdge : public GameSessionTest {
 protected:
  void SolveAndShowInterstitial(std::optional<double> seconds) {
    game::GameOptions options = TestGame();
    options.ads.interstitialSeconds = seconds;
    session.MakeGame(options, 1);
    session.Resize(Window(750, 1334));
    session.Start();
    session.RunFor(1.0);
    session.engine().prefs().SetInt("GAME_TYPE", 0);
    session.engine().prefs().SetInt("CURRENT_LEVEL_0", 1);
    session.engine().prefs().SetInt("TOTAL_COIN", 300);
    session.engine().LoadSceneNow("GameScene");
    WaitOutNewScreen();
    DragAnswer();
    session.RunFor(2.7);
    ASSERT_TRUE(session.ads().Screen().fullscreen.has_value());
  }
  bool Shown(const char* path) {
    auto found = session.engine().Find(path, false);
    return found.size() == 1 && found[0]->activeInHierarchy();
  }
  std::string Refusal() {
    std::string why;
    session.PressRoute(Centre("btnHome"), &why);
    return why;
  }
};

TEST_F(AdGuardAtTheEdge, NothingReachesTheGameWhileTheAdIsUpOrJustAfterItClosedItself) {
  SolveAndShowInterstitial(3.0);
  EXPECT_THAT(Refusal(), HasSubstr("appeared"));
  session.RunFor(0.5);
  EXPECT_EQ(Refusal(), "the interstitial of the first network is on screen");
  Tap("btnHome");
  EXPECT_EQ(session.Key(Key::Enter), "the interstitial of the first network is on screen");
  EXPECT_EQ(Scene(), "GameScene");
  EXPECT_TRUE(Shown("canvasSuccess"));

  // It closes by itself 3 s after it opened; the press aimed at its close button a moment
  // later lands on nothing.
  session.RunFor(2.5);
  ASSERT_FALSE(session.ads().Screen().fullscreen.has_value());
  EXPECT_THAT(Refusal(), HasSubstr("closed"));
  Tap("btnHome");
  EXPECT_EQ(Scene(), "GameScene");
  session.RunFor(0.3);
  EXPECT_EQ(Refusal(), "");
  Tap("btnHome");
  EXPECT_EQ(Scene(), "HomeScene");
}

TEST_F(AdGuardAtTheEdge, EscapeClosesTheAdAndTheMomentAfterCountsFromTheClose) {
  SolveAndShowInterstitial(std::nullopt);
  session.RunFor(10);  // it stays until closed
  EXPECT_EQ(session.Key(Key::Escape), "");
  EXPECT_FALSE(session.ads().Screen().fullscreen.has_value());
  session.RunFor(0.25);
  EXPECT_EQ(session.Key(Key::Enter),
            "the interstitial of the first network closed 0.250 s ago; the game takes presses "
            "again 300 ms after an ad closes");
  EXPECT_TRUE(Shown("canvasSuccess"));
  session.RunFor(0.05);
  EXPECT_EQ(session.Key(Key::Enter), "");
  auto caption = session.engine().Find("HUD/txtGType");
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0]->GetComponent<engine::Text>()->text(), "ANTONYMS-LEVEL 3/344");
}

// A quit, a closed window or a hidden page during the wait between the solve and the
// level-complete panel.
class SettleDuringTheWait : public AdGuardAtTheEdge {
 protected:
  // On antonym level `level` (0-based) with 300 coins, the answer dragged, one second into the
  // wait.
  void SolveAndWait(int32_t level) {
    session.MakeGame(TestGame(), 1);
    session.Resize(Window(750, 1334));
    session.Start();
    session.RunFor(1.0);
    Prefs().SetInt("GAME_TYPE", 0);
    Prefs().SetInt("CURRENT_LEVEL_0", level);
    Prefs().SetInt("TOTAL_COIN", 300);
    session.engine().LoadSceneNow("GameScene");
    WaitOutNewScreen();
    DragAnswer();
    session.RunFor(1.0);
    ASSERT_FALSE(Shown("canvasSuccess"));
  }
  engine::PrefsStore& Prefs() { return session.engine().prefs(); }
};

TEST_F(SettleDuringTheWait, WritesTheLevelAndItsPayAtOnceAndThePanelStillOpensWithoutPayingAgain) {
  SolveAndWait(1);
  EXPECT_EQ(Prefs().GetInt("CURRENT_LEVEL_0"), 1);  // not yet: the wait is still on
  EXPECT_TRUE(session.Settle());
  EXPECT_EQ(Prefs().GetInt("CURRENT_LEVEL_0"), 2);
  EXPECT_EQ(Prefs().GetInt("TOTAL_COIN"), 305);
  EXPECT_FALSE(Shown("canvasSuccess"));  // the timeline is kept
  EXPECT_FALSE(session.Settle());        // once only
  session.RunFor(1.6);
  EXPECT_TRUE(Shown("canvasSuccess"));
  EXPECT_EQ(Prefs().GetInt("CURRENT_LEVEL_0"), 2);
  EXPECT_EQ(Prefs().GetInt("TOTAL_COIN"), 305);
  EXPECT_FALSE(session.Settle());
}

TEST_F(SettleDuringTheWait, OnTheLastLevelMarksThePartDoneOnce) {
  SolveAndWait(343);
  EXPECT_TRUE(session.Settle());
  EXPECT_EQ(Prefs().GetInt("DONE_ALL_0"), 1);
  EXPECT_EQ(Prefs().GetInt("CURRENT_LEVEL_0"), 343);
  EXPECT_EQ(Prefs().GetInt("TOTAL_COIN"), 300);
  session.RunFor(1.6);
  ASSERT_TRUE(Shown("canvasSuccess"));
  const auto content = session.engine().Find("canvasSuccess/panel/txtConent");
  ASSERT_EQ(content.size(), 1u);
  EXPECT_THAT(content[0]->GetComponent<engine::Text>()->text(), HasSubstr("ALL THE LEVELS"));
}

TEST_F(GameSessionTest, SettlingWithNothingWaitingWritesNothing) {
  EXPECT_FALSE(session.Settle());  // no game yet
  StartGame();
  session.engine().prefs().SetInt("TOTAL_COIN", 300);
  EXPECT_FALSE(session.Settle());
  session.engine().LoadSceneNow("GameScene");
  session.RunFor(1.0);
  EXPECT_FALSE(session.Settle());
  EXPECT_EQ(session.engine().prefs().GetInt("TOTAL_COIN"), 300);
  EXPECT_EQ(session.engine().prefs().GetInt("CURRENT_LEVEL_0"), 0);
}

TEST_F(GameSessionTest, AHeldPressIsDroppedWithoutAClick) {
  StartGame();
  session.PointerDown(Centre("btnPlay"));
  ASSERT_TRUE(session.pointerPressed());
  session.DropPress();
  EXPECT_FALSE(session.pointerPressed());
  EXPECT_FALSE(session.engine().pointerPressed());
  session.PointerUp(Centre("btnPlay"));
  EXPECT_EQ(Scene(), "TitleScene");
  EXPECT_EQ(session.clicks(), 0);
  Tap("btnPlay");  // the next press is a press like any other
  EXPECT_EQ(Scene(), "HomeScene");
}

// A drag called off halfway: the letters go unjudged and silently, and the next press works on
// the board as it is drawn now.
class CalledOffDrag : public GameSessionTest {
 protected:
  void Check(void (*callOff)(GameSession&)) {
    StartGame();
    int plays = 0;
    bool atEnd = false;
    session.SetAudio(std::make_unique<Speaker>(&atEnd, &plays));
    session.engine().prefs().SetInt("GAME_TYPE", 0);
    session.engine().prefs().SetInt("CURRENT_LEVEL_0", 1);
    session.engine().LoadSceneNow("GameScene");
    session.RunFor(1.0);
    ASSERT_TRUE(game::GameScene::Inst);
    game::GameScene& scene = *game::GameScene::Inst;
    const std::vector<game::GridPos> path = scene.AnswerPath();
    ASSERT_GE(path.size(), 3u);
    auto cell = [&](game::GridPos p) { return Centre(game::CellName(p.row, p.col).c_str()); };
    session.PointerDown(cell(path[0]));
    session.PointerMove(cell(path[1]));
    ASSERT_EQ(scene.Selection().size(), 2u);
    plays = 0;
    watcher.seen.clear();

    callOff(session);
    EXPECT_FALSE(session.pointerPressed());
    EXPECT_FALSE(session.engine().pointerPressed());
    EXPECT_FALSE(scene.Dragging());
    EXPECT_TRUE(scene.Selection().empty());
    for (int i = 0; i < scene.LineCount(); ++i) EXPECT_FALSE(scene.Line(i)->visible()) << i;
    session.RunFor(0.5);
    EXPECT_EQ(scene.FeedbackShown(), game::GameScene::Feedback::None);
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(std::count(watcher.seen.begin(), watcher.seen.end(), "up"), 0);
    EXPECT_EQ(std::count(watcher.seen.begin(), watcher.seen.end(), "cancel"), 1);

    // The next press picks the cell drawn under it now.
    session.PointerDown(cell(path[2]));
    EXPECT_THAT(scene.Selection(), ElementsAre(path[2]));
  }
};

TEST_F(CalledOffDrag, WhenTheWindowTurns) {
  Check([](GameSession& s) { EXPECT_TRUE(s.Resize(Window(1334, 750))); });
}

TEST_F(CalledOffDrag, WhenTheBrowserTakesTheTouch) {
  Check([](GameSession& s) { s.PointerCancel(); });
}

// A store whose saves fail while `full` is set, as a full disk makes them.
class FullStore final : public engine::PrefsStore {
 public:
  explicit FullStore(bool* full) : full_(full) {}
  std::string SaveError() const override { return *full_ ? "database or disk is full" : ""; }

 protected:
  bool Commit() override { return !*full_; }

 private:
  bool* full_;
};

// The notice that saves fail covers part of the screen: it goes at the first tap anywhere, the tap
// plays on, and the same problem is not said again; another one is.
TEST(GameSessionNotice, ThatSavesFailGoesAtTheFirstTapWhichPlaysOn) {
  bool full = false;
  frontend::SessionServices services;
  services.prefs = std::make_unique<FullStore>(&full);
  GameSession session(std::move(services));
  session.MakeGame(TestGame(), 7);
  session.Resize(Window(750, 1334));
  session.Start();
  engine::Engine& engine = session.engine();
  engine.prefs().SetInt("GAME_TYPE", 0);
  engine.prefs().SetInt("CURRENT_LEVEL_0", 1);
  engine.LoadSceneNow("GameScene");
  session.RunFor(0.5);
  const auto notice = [&engine] {
    auto found = engine.Find("notice", false);
    return found.size() == 1 && found[0]->activeInHierarchy();
  };
  const auto tap = [&](const char* path) {
    const Vec2 p = engine.Find(path).front()->ScreenPosition();
    session.PointerDown(p);
    session.PointerUp(p);
  };
  full = true;
  session.Key(Key::Space);  // a key is no tap: the notice stays for it
  game::Progress::AddCoins(5);
  ASSERT_TRUE(notice());
  session.Key(Key::Right);
  EXPECT_TRUE(notice());

  tap("btnSettings");
  EXPECT_FALSE(notice());
  EXPECT_TRUE(engine.Find("canvasSettings", false).front()->activeInHierarchy());  // it played
  tap("canvasSettings/panel/btnClose");
  game::Progress::AddCoins(5);  // the same problem again
  session.RunFor(0.5);
  EXPECT_FALSE(notice());
  engine.LoadSceneNow("GameScene");
  session.RunFor(0.5);
  EXPECT_FALSE(notice());

  full = false;  // saves work again, then fail again: the player hears of it anew
  game::Progress::AddCoins(5);
  EXPECT_FALSE(notice());
  full = true;
  game::Progress::AddCoins(5);
  EXPECT_TRUE(notice());
}

// Back, as a phone's: the dialog on top first, then a screen at a time, and out from the title.
TEST_F(GameSessionTest, BackClosesWhatIsOpenThenGoesBackAScreenAtATime) {
  StartGame();
  session.engine().prefs().SetInt("TOTAL_COIN", 300);
  Tap("btnPlay");
  session.RunFor(0.5);  // a new screen takes presses from 0.3 s on
  Tap("btnAnto");
  session.RunFor(0.5);
  const auto shown = [this](const char* path) {
    auto found = session.engine().Find(path, false);
    return found.size() == 1 && found[0]->activeInHierarchy();
  };
  ASSERT_TRUE(shown("canvasRequests"));  // the definition
  struct Step {
    const char* what;
    std::function<void()> before;
    const char* scene;  // where Back leaves the game
  };
  const auto picks = [this] {
    const std::vector<game::GridPos> path = game::GameScene::Inst->AnswerPath();
    session.PointerDown(Centre(game::CellName(path[0].row, path[0].col).c_str()));
    session.PointerMove(Centre(game::CellName(path[1].row, path[1].col).c_str()));
    session.PointerUp(Centre(game::CellName(path[1].row, path[1].col).c_str()));
    // Keys pick too: Space on the cursor starts a drag that waits for Enter.
    session.Key(Key::Space);
    session.Key(Key::Space);
    ASSERT_FALSE(game::GameScene::Inst->Selection().empty());
  };
  const Step steps[] = {
      {"the definition closes", [] {}, "GameScene"},
      {"the settings panel closes", [this] { Tap("btnSettings"); }, "GameScene"},
      {"the hint offer closes", [this] { Tap("btnHint"); }, "GameScene"},
      {"picked letters drop", picks, "GameScene"},
      {"the puzzle goes home", [] {}, "HomeScene"},
      {"home goes to the title", [] {}, "TitleScene"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    session.RunFor(0.1);
    EXPECT_TRUE(session.Back());
    session.RunFor(0.1);
    EXPECT_EQ(Scene(), step.scene);
    for (const char* panel : {"canvasRequests", "canvasSettings", "canvasSuccess"})
      EXPECT_FALSE(shown(panel)) << panel;
    if (game::GameScene::Inst) {
      EXPECT_TRUE(game::GameScene::Inst->Selection().empty());
    }
  }
  EXPECT_FALSE(session.Back());  // nothing before the title: the frontend leaves
  EXPECT_EQ(Scene(), "TitleScene");
  EXPECT_EQ(session.engine().prefs().GetInt("TOTAL_COIN"), 300);  // nothing was bought
  EXPECT_THAT(watcher.seen, ::testing::Contains("key escape"));   // and the recorder sees it
}

// Back on a solved level, before its panel and on it: home, with the level saved and paid once.
class BackFromASolvedLevel : public GameSessionTest {
 protected:
  void Check(double wait) {
    StartGame();
    session.engine().prefs().SetInt("GAME_TYPE", 0);
    session.engine().prefs().SetInt("CURRENT_LEVEL_0", 1);
    session.engine().prefs().SetInt("TOTAL_COIN", 10);
    session.engine().LoadSceneNow("GameScene");
    session.RunFor(0.5);
    DragAnswer();
    session.RunFor(wait);
    const auto panel = session.engine().Find("canvasSuccess", false);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0]->activeInHierarchy(), wait > 2.5);
    EXPECT_TRUE(session.Back());
    session.RunFor(3.0);
    EXPECT_EQ(Scene(), "HomeScene");
    EXPECT_EQ(session.engine().prefs().GetInt("CURRENT_LEVEL_0"), 2);
    EXPECT_EQ(session.engine().prefs().GetInt("TOTAL_COIN"), 15);
  }
};

TEST_F(BackFromASolvedLevel, DuringTheWaitBeforeItsPanel) {
  Check(0.5);
}

TEST_F(BackFromASolvedLevel, OnItsPanel) {
  Check(2.6);
}

TEST_F(GameSessionTest, AFrameIsAskedForExactlyWhenWhatItShowsChanged) {
  StartGame();
  EXPECT_TRUE(session.Changed());
  const frontend::Frame first = session.TakeFrame();
  EXPECT_EQ(first.size, (frontend::Size{750, 1334}));
  EXPECT_FALSE(first.commands.empty());
  EXPECT_FALSE(session.Changed());

  session.Invalidate();  // the window was exposed
  EXPECT_TRUE(session.Changed());
  session.TakeFrame();
  session.engine().Touch();  // the game changed something
  EXPECT_TRUE(session.Changed());
  session.TakeFrame();
  session.Key(Key::Down);
  EXPECT_TRUE(session.Changed());
  session.TakeFrame();
  // The ad networks start up on the title screen: each due frame runs on time, and once they
  // are done only input wakes the game.
  while (session.NextFrameDue() >= 0) {
    const int64_t due = session.NextFrameDue();
    ASSERT_GE(due, session.engine().nowMicros());
    session.AdvanceTo(due);
    ASSERT_EQ(session.engine().nowMicros(), due);
    ASSERT_LT(session.engine().now(), 30.0) << "the title screen never settles";
  }
  session.TakeFrame();
  session.AdvanceTo(session.engine().nowMicros() - 5);  // the clock never runs back
  EXPECT_FALSE(session.Changed());
}

// The second tap of a double tap on PLAY lands where SYNONYMS lies on the home screen.
TEST(GameSessionNewScreen, APressWithinTheFirst300msDoesNothing) {
  const struct {
    double after;  // seconds between the two taps
    const char* scene;
  } cases[] = {{0.12, "HomeScene"}, {0.299, "HomeScene"}, {0.3, "GameScene"}};
  for (const auto& c : cases) {
    GameSession fresh{frontend::SessionServices{}};
    fresh.MakeGame(TestGame(), 7);
    fresh.Resize(Window(750, 1334));
    fresh.Start();
    const auto play = fresh.engine().Find("btnPlay");
    ASSERT_EQ(play.size(), 1u);
    const Vec2 at = play.front()->ScreenPosition();
    fresh.PointerDown(at);
    fresh.PointerUp(at);
    ASSERT_EQ(fresh.engine().activeSceneName(), "HomeScene");
    ASSERT_EQ(fresh.engine().Find("btnSyno").front()->ScreenRect().Contains(at), true);
    fresh.RunFor(c.after);
    std::string why;
    const auto route = fresh.PressRoute(at, &why);
    fresh.PointerDown(at);
    fresh.PointerUp(at);
    EXPECT_EQ(fresh.engine().activeSceneName(), c.scene) << c.after;
    if (std::string(c.scene) == "HomeScene") {
      EXPECT_EQ(route, PointerInput::Route::Gate) << c.after;
      EXPECT_THAT(why, HasSubstr("HomeScene appeared")) << c.after;
      EXPECT_EQ(fresh.engine().prefs().HasKey("GAME_TYPE"), false);
      // Keys are not held off: the keyboard has no double tap.
      EXPECT_EQ(fresh.Key(Key::Down), "");
    } else {
      EXPECT_EQ(fresh.engine().prefs().GetInt("GAME_TYPE"), 2);
    }
  }
}

TEST_F(GameSessionTest, ANewFullScreenAdTakesNoPressForHalfASecondCloseButtonIncluded) {
  VideoUp(false);  // up for 0.1 s
  std::string why;
  EXPECT_EQ(session.PressRoute(CloseButton(), &why), PointerInput::Route::Ad);
  EXPECT_THAT(why, HasSubstr("appeared 0.100 s ago"));
  Tap(CloseButton());
  EXPECT_NE(session.Key(Key::Escape), "");  // nor does Escape close it yet
  EXPECT_TRUE(session.ads().Screen().fullscreen.has_value());
  EXPECT_THAT(watcher.seen, IsEmpty());
  // A press that began too early does not close it when it ends later.
  session.PointerDown(CloseButton());
  session.RunFor(0.45);
  session.PointerUp(CloseButton());
  EXPECT_TRUE(session.ads().Screen().fullscreen.has_value());
  Tap(CloseButton());
  EXPECT_FALSE(session.ads().Screen().fullscreen.has_value());
  EXPECT_THAT(watcher.seen, ElementsAre("ad closed"));
}

TEST_F(GameSessionTest, TheAdsOnScreenAloneAskForAFrame) {
  VideoUp(false);
  session.TakeFrame();
  // The video's countdown changes each whole second, though the game does not.
  const int64_t due = frontend::AdsDueMicros(session.ads());
  ASSERT_GT(due, session.engine().nowMicros());
  session.AdvanceTo(due - 1);
  const uint64_t revision = session.engine().revision();
  session.TakeFrame();
  session.AdvanceTo(due);
  EXPECT_TRUE(session.Changed());
  EXPECT_EQ(session.engine().revision(), revision);
}

TEST(GameSessionWithoutGame, AsksForNothingAndTakesNoInput) {
  GameSession session{frontend::SessionServices{}};
  game::GameOptions options = TestGame();
  options.assetsDir = "/nonexistent";
  EXPECT_THROW(session.MakeGame(options, 7), game::ConfigError);
  session.Resize(Window(750, 1334));
  EXPECT_FALSE(session.hasGame());
  EXPECT_FALSE(session.Changed());
  EXPECT_EQ(session.NextFrameDue(), -1);
  session.PointerDown({10, 10});
  EXPECT_FALSE(session.pointerPressed());
  EXPECT_NE(session.Key(Key::Enter), "");
}

TEST(SpriteFiles, ReadEachFileOnceAndGiveItsShape) {
  engine::Resources resources;
  resources.SetText("sprites/wide.svg", R"(<svg width="200" height="100"></svg>)");
  resources.SetText("sprites/boxed.svg", R"(<svg viewBox="0 0 30 60"></svg>)");
  resources.SetText("sprites/empty.svg", "");
  frontend::SpriteFiles files(resources);
  EXPECT_FLOAT_EQ(files.Aspect("wide"), 2.0f);
  EXPECT_FLOAT_EQ(files.Aspect("boxed"), 0.5f);
  EXPECT_EQ(files.Aspect("missing"), 0.0f);
  EXPECT_EQ(files.Svg("missing"), nullptr);
  EXPECT_EQ(files.Svg("empty"), nullptr);
  // Read once: a later change of the file is not seen.
  resources.SetText("sprites/wide.svg", R"(<svg width="100" height="100"></svg>)");
  EXPECT_FLOAT_EQ(files.Aspect("wide"), 2.0f);
  ASSERT_NE(files.Svg("wide"), nullptr);
  EXPECT_THAT(*files.Svg("wide"), HasSubstr("200"));
}

}  // namespace
