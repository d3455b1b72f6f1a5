// Success: the level-complete panel with next, home and rate.
#pragma once

#include <string>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/widgets.h"

namespace game {

class Success : public engine::ComponentOf<Success> {
 public:
  static constexpr const char* kTypeName = "Success";
  engine::Handle<engine::Button> btnNext;
  engine::Handle<engine::Button> btnRate;
  engine::Handle<engine::Button> btnHome;
  engine::Handle<engine::Text> txtGType;
  engine::Handle<engine::Text> txtConent;

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // Sets the heading and body exactly as given and shows the panel.
  void ShowCanvas(const std::string& title, const std::string& content);
};

}  // namespace game
