// Starting the game on an engine: the components, the configuration, the simulated ad networks
// and the title scene. Every frontend does this the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "adsdk/config.h"
#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "game/ads/ad_input_guard.h"
#include "game/daily/daily.h"
#include "game/progress/progress.h"
#include "game/services.h"

namespace game {

struct GameOptions {
  std::string assetsDir = "assets";
  std::string scenesDir = "scenes";
  std::optional<std::string> wordsDir;  // read the three word lists from here instead
  adsdk::BehaviourConfig ads;           // how the simulated networks behave
  std::optional<CivilDate> date;        // today for the daily, instead of the local clock's
  bool keyboard = false;                // the player has the game's keys: HOW TO PLAY lists them
};

// Registers every component type the game's scene files use.
void RegisterComponents(engine::ComponentRegistry& registry);

// A running game. Construct it, then call Start() to show the title screen.
class Game {
 public:
  // Throws game::ConfigError when the configuration or a word list cannot be read or is faulty.
  Game(engine::Engine& engine, GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Loads the title screen and runs its creation and start steps; throws engine::SceneError.
  void Start();
  // The game stops or hides: writes at once what would be lost with it (a solved level whose
  // panel is still to come). The game goes on as before if it is shown again. True when
  // something was written.
  bool Settle();
  // A press reached the game: the notice that saves fail has been seen. It closes, and the same
  // problem is not shown again (the press plays on as ever).
  void PressSeen();
  adsdk::Simulation& ads() { return *ads_; }
  // Keeps presses and keys off the game while a full-screen ad is up and just after.
  AdInputGuard& inputGuard() { return *guard_; }
  engine::Engine& engine() { return engine_; }
  // Today's date and the date chosen to play.
  DailyChoice& daily() { return daily_; }

 private:
  engine::Engine& engine_;
  // Provided to the engine for the components while the game runs.
  GameServices services_;
  CoinEvent coins_;
  SaveStatus saves_;
  DailyChoice daily_;
  std::unique_ptr<adsdk::Simulation> ads_;
  std::unique_ptr<AdInputGuard> guard_;
  int frame_hook_ = 0;
};

// The title scene's name.
inline constexpr const char* kTitleScene = "TitleScene";

}  // namespace game
