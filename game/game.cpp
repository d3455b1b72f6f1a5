#include "game/game.h"

#include "game/ads/ad_controllers.h"
#include "game/common.h"
#include "game/config.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/btn_setup.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/word_list.h"
#include "game/screens/audio_play.h"
#include "game/screens/game_face.h"
#include "game/screens/requests.h"
#include "game/screens/save_transfer_dialog.h"
#include "game/screens/settings.h"
#include "game/screens/success.h"
#include "game/screens/title_screens.h"

namespace game {

namespace {

// Every list is read and checked before anything starts, so a fault is one message naming the
// file and the line instead of a blank board at some later level.
void CheckWordLists(const engine::Resources& resources) {
  for (size_t type = 0; type < kWordListResources.size(); ++type) {
    const std::string& name = kWordListResources[type];
    const auto text = resources.Text(name, kMaxWordListBytes);
    if (!text) {
      engine::Fault fault = text.fault();
      fault.what += " (the " + Lower(Common::gTypeNames[type]) + " word list)";
      throw ConfigError(std::move(fault));
    }
    if (engine::Status checked =
            CheckWordList(*text, Common::maxLevels[type], resources.PathOf(name));
        !checked)
      throw ConfigError(checked.fault());
  }
}

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Add<GameScene>("GameScene");
  registry.Add<BtnSetup>("BtnSetup");
  registry.Add<GameFace>("GameFace");
  registry.Add<Requests>("Requests");
  registry.Add<Settings>("Settings");
  registry.Add<SaveTransferDialog>("SaveTransferDialog");
  registry.Add<Success>("Success");
  registry.Add<StartScene>("StartScene");
  registry.Add<HomeScene>("HomeScene");
  registry.Add<AudioPlay>("AudioPlay");
  registry.Add<AdmobBanner>("AdmobBanner");
  registry.Add<InterAdsDouble>("InterAdsDouble");
  registry.Add<AdmobRewardAds>("AdmobRewardAds");
  registry.Add<RewardAds>("RewardAds");
}

Game::Game(engine::Engine& engine, GameOptions options)
    : engine_(engine),
      ads_(std::make_unique<adsdk::Simulation>(options.ads)),
      guard_(std::make_unique<AdInputGuard>(engine, *ads_)) {
  engine_.resources().SetRoot(options.assetsDir);
  if (options.wordsDir) engine_.resources().Mount("words/", *options.wordsDir);
  engine_.SetSceneDir(options.scenesDir);
  const std::string config_name = "config.json";
  auto text = engine_.resources().Text(config_name, kMaxConfigBytes);
  if (!text) {
    engine::Fault fault = text.fault();
    fault.what += " (the game configuration)";
    throw ConfigError(std::move(fault));
  }
  services_.config = ParseGameConfig(*text, engine_.resources().PathOf(config_name));
  CheckWordLists(engine_.resources());
  RegisterComponents(engine_.registry());
  services_.ads = ads_.get();
  services_.keyboard = options.keyboard;
  engine_.Provide(&services_);
  engine_.Provide(&coins_);
  engine_.Provide(&saves_);
  if (options.date) daily_.calendar.SetToday(*options.date);
  engine_.Provide(&daily_);
  // Ad events reach the game from here, on the main thread, once per frame.
  frame_hook_ = engine_.AddFrameHook([this] {
    ads_->Update(engine_.now());
    guard_->Observe();
  });
}

Game::~Game() {
  engine_.RemoveFrameHook(frame_hook_);
  engine_.Provide<CoinEvent>(nullptr);
  engine_.Provide<SaveStatus>(nullptr);
  engine_.Provide<DailyChoice>(nullptr);
  engine_.Provide<GameServices>(nullptr);
}

void Game::Start() {
  engine_.LoadSceneNow(kTitleScene);
}

bool Game::Settle() {
  return GameScene::Inst && GameScene::Inst->Settle();
}

void Game::PressSeen() {
  // No room on the puzzle screen is free of something the player needs: the notice goes at the
  // first tap anywhere.
  if (!saves_.shown().empty()) saves_.Told(saves_.problem());
}

}  // namespace game
