// GameFace: the heads-up display of the puzzle screen and the owner of its three panels.
#pragma once

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace game {

class GameFace : public engine::ComponentOf<GameFace> {
 public:
  static constexpr const char* kTypeName = "GameFace";
  static inline engine::Handle<GameFace> Inst;

  engine::Handle<engine::Button> btnSettings;
  engine::Handle<engine::Button> btnHint;
  engine::Handle<engine::Text> txtGType;
  engine::Handle<engine::Object> canvasSettings;
  engine::Handle<engine::Object> canvasRequests;
  engine::Handle<engine::Object> canvasSuccess;

  void Bind(engine::FieldBinder& b) override;
  void Awake() override;
  void Start() override;

  // The coin offer that the settings panel asks for.
  void MoreCoinRequest();
  // The definition that the settings panel asks for.
  void HowToPlayRequest();

 private:
  void HintRequest();
  void OnSettings();
  void OnHint();
};

}  // namespace game
