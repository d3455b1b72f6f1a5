// Recording the window's pointer input as a driver script: replayed on the headless frontend
// with the same seed, the script must reach the very same game.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/widgets.h"
#include "frontends/common/game_session.h"
#include "frontends/desktop/recorder.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/state/state_json.h"
#include "support/game_harness.h"

namespace {

using desktop::SessionRecorder;
using engine::Vec2;
using testing_support::GameHarness;

// The window's game: the shared session on a 750 x 1334 window, in memory, with the small lists.
struct WindowGame {
  WindowGame() {
    game::GameOptions options;
    options.assetsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets";
    options.scenesDir = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes";
    options.wordsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/tests/data/words";
    session.MakeGame(options, 1);
    session.Resize({{750, 1334}, {750, 1334}, 320, 1});
    game = &session.game();
  }
  static frontend::SessionServices Services(std::unique_ptr<engine::MemoryPrefs> prefs) {
    frontend::SessionServices services;
    services.prefs = std::move(prefs);
    return services;
  }
  void StartAtTitle() { session.Start(); }
  void Load(const std::string& scene) { engine.LoadSceneNow(scene); }

  std::unique_ptr<engine::MemoryPrefs> owned = std::make_unique<engine::MemoryPrefs>();
  engine::MemoryPrefs& prefs = *owned;
  frontend::GameSession session{Services(std::move(owned))};
  engine::Engine& engine = session.engine();
  engine::MemoryLog log{engine.log()};
  engine::Headless headless{engine};
  game::Game* game = nullptr;
};

// The desktop's side of a session: frames of uneven length, as a window that wakes for input
// and timers gets them, and pointer events at pixel positions, recorded at the session's edge.
struct Desk {
  Desk() { h.session.SetObserver(&recorder); }
  WindowGame h;
  std::ostringstream script;
  SessionRecorder recorder{h.engine, script};
  frontend::GameSession& router = h.session;

  void Frames(double seconds) {
    static const int64_t kSteps[] = {7000, 23000, 16000, 41000, 3000, 12500};
    const int64_t target = h.engine.nowMicros() + static_cast<int64_t>(seconds * 1e6);
    for (int i = 0; h.engine.nowMicros() < target; ++i)
      h.engine.Frame(std::min(kSteps[i % 6], target - h.engine.nowMicros()));
  }
  Vec2 At(const std::string& path, Vec2 offset = {}) {
    const Vec2 c = h.headless.Find(path).ScreenPosition();
    return {c.x + offset.x, c.y + offset.y};
  }
  void Click(const std::string& path, Vec2 offset = {3, -2}) {
    router.PointerDown(At(path, offset));
    Frames(0.09);
    router.PointerUp(At(path, offset));
  }
  // Drags through the centres of the cells with small steps in between, like a hand.
  void Drag(const std::vector<game::GridPos>& cells) {
    Vec2 p = At(game::CellName(cells[0].row, cells[0].col), {2, 3});
    router.PointerDown(p);
    for (size_t i = 1; i < cells.size(); ++i) {
      const Vec2 to = At(game::CellName(cells[i].row, cells[i].col));
      for (int s = 1; s <= 8; ++s) {
        router.PointerMove({p.x + (to.x - p.x) * s / 8.0f, p.y + (to.y - p.y) * s / 8.0f});
        if (s % 3 == 0) Frames(0.011);
      }
      p = to;
    }
    Frames(0.05);
    router.PointerUp(p);
  }
};

// Plays a script the way the command-line driver does, on a fresh game with the same seed.
void Replay(GameHarness& h, const std::string& script) {
  std::istringstream in(script);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string command, a, b;
    words >> command >> a >> b;
    SCOPED_TRACE("script line " + std::to_string(number) + ": " + line);
    if (command == "wait")
      h.headless.RunFor(std::stod(a));
    else if (command == "tap")
      h.headless.Tap(a);
    else if (command == "press")
      h.headless.Press(a);
    else if (command == "enter")
      h.headless.Enter(a);
    else if (command == "release")
      h.headless.Release();
    else if (command == "set") {
      h.engine.prefs().SetInt(a, std::stoi(b));
      h.engine.prefs().Save();
    } else if (command == "ad" && a == "close") {
      EXPECT_TRUE(h.game->ads().CloseFullscreen());
    } else {
      ADD_FAILURE() << "not a driver command";
    }
  }
}

std::string State(GameHarness& h) {
  return game::StateJson(h.engine, h.game->ads(), h.game->inputGuard(), h.Clicks()).dump();
}

std::string State(WindowGame& h) {
  return game::StateJson(h.engine, h.game->ads(), h.game->inputGuard(), h.session.clicks()).dump();
}

// What a recorded session ended with, kept after its engine is gone (one engine at a time).
struct Ending {
  std::string script, state;
  std::vector<std::string> log;
  double now = 0;
};

Ending Finish(std::unique_ptr<Desk>& desk) {
  Ending e{desk->script.str(), State(desk->h), desk->h.log.lines(), desk->h.engine.now()};
  desk.reset();
  return e;
}

TEST(SessionRecorder, AWholeLevelReplaysToTheSameGame) {
  auto owned = std::make_unique<Desk>();
  Desk& desk = *owned;
  desk.h.prefs.SetInt("TOTAL_COIN", 120);
  desk.h.StartAtTitle();
  desk.recorder.WriteHeader({1, 750, 1334, 320, std::nullopt, std::nullopt, desk.h.prefs.All()});
  desk.Frames(0.4);
  desk.Click("btnPlay");
  desk.Frames(0.5);
  desk.Click("btnAnto");
  desk.Frames(0.7);
  desk.Click("canvasRequests/panel/btnOK");
  desk.Frames(0.3);
  // Press the hint button, think better of it and slide off into empty space: no click.
  desk.router.PointerDown(desk.At("HUD/btnHint"));
  desk.router.PointerMove(desk.At("txtSrc"));
  desk.Frames(0.2);
  desk.router.PointerUp(desk.At("txtSrc"));
  EXPECT_FALSE(desk.h.engine.Find("canvasRequests", true).size() == 1);
  desk.Frames(0.3);
  // A wrong word first, then the answer.
  const auto path = game::GameScene::Inst->AnswerPath();
  desk.Drag({path[0], path[1]});
  desk.Frames(0.4);
  desk.Drag(path);
  desk.Frames(2.7);
  ASSERT_TRUE(desk.h.game->ads().Screen().fullscreen) << "the interstitial after the panel";
  desk.Frames(0.5);  // a new ad takes presses after half a second
  // The player's press on the ad's close button.
  const engine::Screen& screen = desk.h.engine.screen();
  const Vec2 close =
      frontend::LayoutFullscreenAd({screen.width, screen.height}, screen.scale()).close.center();
  desk.router.PointerDown(close);
  desk.router.PointerUp(close);
  ASSERT_FALSE(desk.h.game->ads().Screen().fullscreen);
  desk.Frames(0.5);
  desk.Click("canvasSuccess/panel/btnNext");
  desk.Frames(0.25);
  const Ending ending = Finish(owned);
  const std::string& script = ending.script;
  EXPECT_NE(script.find("lexitrail-cli --seed 1 --screen 750x1334 --dpi 320"), std::string::npos);
  EXPECT_NE(script.find("set TOTAL_COIN 120"), std::string::npos);
  EXPECT_NE(script.find("tap btnPlay"), std::string::npos);
  EXPECT_NE(script.find("tap btnOK"), std::string::npos) << script;
  EXPECT_NE(script.find("ad close"), std::string::npos);
  EXPECT_EQ(script.find("tap btnHint"), std::string::npos) << script;

  GameHarness replay;
  replay.StartAtTitle();
  Replay(replay, script);
  replay.headless.RunFor(ending.now - replay.engine.now());
  EXPECT_EQ(State(replay), ending.state);
  EXPECT_EQ(replay.log.lines(), ending.log);
  EXPECT_EQ(replay.prefs.GetInt("CURRENT_LEVEL_0"), 1);
  EXPECT_EQ(replay.prefs.GetInt("TOTAL_COIN"), 125);
}

TEST(SessionRecorder, APressThatOutlastsATimedStepIsNotATap) {
  auto owned = std::make_unique<Desk>();
  Desk& desk = *owned;
  desk.h.prefs.SetInt("TOTAL_COIN", 300);
  desk.h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  desk.h.Load("GameScene");
  desk.recorder.WriteHeader({1, 750, 1334, 320, std::nullopt, std::nullopt, desk.h.prefs.All()});
  desk.Frames(0.2);
  desk.Click("HUD/btnHint");
  desk.Frames(0.2);
  // OK starts the 0.4 s hint reveal; a slow tap on a cell spans it.
  desk.Click("canvasRequests/panel/btnOK");
  desk.Frames(0.1);
  const auto path = game::GameScene::Inst->AnswerPath();
  const std::string cell = game::CellName(path[2].row, path[2].col);
  desk.router.PointerDown(desk.At(cell));
  desk.Frames(0.5);
  desk.router.PointerUp(desk.At(cell));
  desk.Frames(0.3);
  const Ending ending = Finish(owned);
  const std::string& script = ending.script;
  EXPECT_NE(script.find("press " + cell + "\nwait 0.5\nrelease"), std::string::npos) << script;

  GameHarness replay;
  replay.prefs.SetInt("TOTAL_COIN", 300);
  replay.prefs.SetInt("CURRENT_LEVEL_0", 1);
  replay.Load("GameScene");
  Replay(replay, script);
  replay.headless.RunFor(ending.now - replay.engine.now());
  EXPECT_EQ(State(replay), ending.state);
  EXPECT_EQ(replay.log.lines(), ending.log);
}

// The saved progress comes first as `set` lines; a key that a script line cannot carry (a line
// break would add a command of its own to the replay) is left out and named in a comment.
TEST(SessionRecorder, SavedKeysThatAreNotPlainNamesAreLeftOut) {
  GameHarness h;
  std::ostringstream script;
  SessionRecorder router{h.engine, script};
  desktop::RecordHeader header;
  header.prefs = {
      {"TOTAL_COIN", 5}, {"X\ntap btnHome", 1}, {"spaced key", 2}, {std::string("bin\xff"), 3}};
  router.WriteHeader(header);
  std::vector<std::string> lines;
  std::istringstream in(script.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  int sets = 0, left_out = 0;
  for (const std::string& line : lines) {
    EXPECT_NE(line, "tap btnHome");
    sets += line.rfind("set ", 0) == 0 ? 1 : 0;
    left_out += line.rfind("# left out a saved key that is not a plain name: ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(left_out, 3);
  EXPECT_NE(script.str().find("set TOTAL_COIN 5\n"), std::string::npos);
  EXPECT_NE(script.str().find("X\\x0atap btnHome"), std::string::npos) << script.str();
  EXPECT_NE(script.str().find("bin\\xff"), std::string::npos);
}

TEST(SessionRecorder, NamesAreTheShortestUniquePathSuffix) {
  GameHarness h;
  h.Load("GameScene");
  auto name_of = [&](const char* path) {
    return desktop::UniqueName(h.engine, *h.engine.Find(path, false).front());
  };
  EXPECT_EQ(name_of("btn_2_3"), "btn_2_3");
  EXPECT_EQ(name_of("HUD/btnSettings"), "btnSettings");
  // Two panels have a btnClose; while both are hidden neither is active, so the whole chain
  // down from the panel is needed once one of them shows.
  h.engine.Find("canvasSettings", false).front()->SetActive(true);
  h.engine.Find("canvasRequests", false).front()->SetActive(true);
  EXPECT_EQ(name_of("canvasSettings/panel/btnClose"), "canvasSettings/panel/btnClose");
}

}  // namespace
