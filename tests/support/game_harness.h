// A whole game on the headless frontend, for tests: seeded, in memory, small word lists.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/widgets.h"
#include "game/game.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/grid.h"

namespace testing_support {

struct HarnessOptions {
  uint64_t seed = 1;
  int width = 750;
  int height = 1334;
  float dpi = 320;
  // The small test lists by default; nullopt uses the game's own lists.
  std::optional<std::string> wordsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/tests/data/words";
  adsdk::BehaviourConfig ads;
  // Today for the daily puzzle: a fixed date, so no test depends on the machine's clock.
  std::optional<game::CivilDate> date = game::CivilDate{2026, 12, 30};
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {}) : log(engine.log()), headless(engine) {
    engine.random().Seed(options.seed);
    engine.screen() = {options.width, options.height, options.dpi};
    engine.SetAudio(&audio);
    engine.SetUrlOpener(&urls);
    engine.SetPrefs(&prefs);
    game::GameOptions game_options;
    game_options.assetsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets";
    game_options.scenesDir = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes";
    game_options.wordsDir = options.wordsDir;
    game_options.ads = options.ads;
    game_options.date = options.date;
    game = std::make_unique<game::Game>(engine, game_options);
  }

  // Starts on the title screen, as the platform would.
  void StartAtTitle() { game->Start(); }
  // Loads a scene directly, skipping the screens before it.
  void Load(const std::string& scene) { engine.LoadSceneNow(scene); }
  int Clicks() const { return audio.Count("click"); }
  // Whether the one object at the path, shown or hidden, is shown now.
  bool Shown(const char* path) const {
    auto found = engine.Find(path, false);
    return found.size() == 1 && found[0]->activeInHierarchy();
  }
  // The text of the one text widget at the path, shown or hidden.
  std::string TextAt(const char* path) const {
    auto found = engine.Find(path, false);
    return found.size() == 1 ? found[0]->GetComponent<engine::Text>()->text() : "<not one object>";
  }

  // Opens the puzzle the way a run reaches it: the title screen starts the run-wide
  // controllers and the ad networks, `settleSeconds` pass, then the puzzle screen loads on the
  // given type and level with the given coins.
  void StartRunThenPuzzle(int type, int level, int coins, double settleSeconds = 1.0) {
    StartAtTitle();
    headless.RunFor(settleSeconds);
    prefs.SetInt("GAME_TYPE", type);
    prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type), level);
    prefs.SetInt("TOTAL_COIN", coins);
    Load("GameScene");
  }
  // Drags across the cells of `path`, first to last, and lets go.
  void DragAlong(const std::vector<game::GridPos>& path) {
    if (path.empty()) return;
    headless.Press(game::CellName(path[0].row, path[0].col));
    for (size_t i = 1; i < path.size(); ++i) headless.Enter(game::CellName(path[i].row, path[i].col));
    headless.Release();
  }
  // How many live objects of the first ad network have this format and state.
  int CountAds(adsdk::AdFormat format, adsdk::AdState state) {
    int n = 0;
    for (const auto& ad : game->ads().Debug().mobileAds)
      if (ad.format == format && ad.state == state) ++n;
    return n;
  }
  // The log lines written from line `from` on.
  std::vector<std::string> LinesSince(size_t from) const {
    const auto& all = log.lines();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }

  engine::Engine engine;
  engine::MemoryLog log;
  engine::RecordingAudio audio;
  engine::RecordingUrlOpener urls;
  engine::MemoryPrefs prefs;
  engine::Headless headless;
  std::unique_ptr<game::Game> game;
};

}  // namespace testing_support
