// Success: the level-complete panel with next, home and rate.
#pragma once

#include <string>
#include <vector>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/widgets.h"

namespace game {

class Success : public engine::ComponentOf<Success>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "Success";
  engine::Handle<engine::Button> btnNext;
  engine::Handle<engine::Button> btnRate;
  engine::Handle<engine::Button> btnHome;
  engine::Handle<engine::Text> txtGType;
  engine::Handle<engine::Text> txtConent;
  engine::Handle<engine::Text> txtMeanings;  // what the two words mean, one line each

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // Sets the heading, the body and the meaning lines exactly as given and shows the panel.
  void ShowCanvas(const std::string& title, const std::string& content,
                  const std::vector<std::string>& meanings = {});
  // The meaning lines last shown.
  const std::vector<std::string>& Meanings() const { return meanings_; }
  // Enter presses NEXT.
  bool OnKeyDown(engine::Key key) override;

 private:
  std::vector<std::string> meanings_;
};

}  // namespace game
