// The title screen (play) and the home screen (pick a game type).
#pragma once

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/widgets.h"

namespace game {

class StartScene : public engine::ComponentOf<StartScene> {
 public:
  static constexpr const char* kTypeName = "StartScene";
  void Start() override;
  // The play button's action, bound in the title scene's data.
  void BtnPlay();
  std::function<void()> Method(std::string_view name) override;
};

class HomeScene : public engine::ComponentOf<HomeScene> {
 public:
  static constexpr const char* kTypeName = "HomeScene";
  engine::Handle<engine::Button> btnAnto;
  engine::Handle<engine::Button> btnHomo;
  engine::Handle<engine::Button> btnSyno;
  // How far the player is in each type, under its button.
  engine::Handle<engine::Text> txtAntoProgress;
  engine::Handle<engine::Text> txtHomoProgress;
  engine::Handle<engine::Text> txtSynoProgress;

  void Bind(engine::FieldBinder& b) override;
  void Awake() override;
  void Start() override;

 private:
  void OnAnto();
  void OnHomo();
  void OnSyno();
  void SelectGameType(int type);
};

}  // namespace game
