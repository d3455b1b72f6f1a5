// Requests: the puzzle screen's two-button dialog. It acts on the request kind saved under
// "REQUESTS" by whoever opened it.
#pragma once

#include <string>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/widgets.h"

namespace game {

class Requests : public engine::ComponentOf<Requests>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "Requests";
  engine::Handle<engine::Text> txtTitle;
  engine::Handle<engine::Text> txtContent;
  engine::Handle<engine::Button> btnClose;
  engine::Handle<engine::Button> btnOK;
  // The balance row, shown with the coin offers.
  engine::Handle<engine::Object> coinRow;
  engine::Handle<engine::Text> txtCoins;

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // Sets the two texts and shows the dialog; an offer that costs or pays coins shows the
  // balance too.
  // A `tall` dialog has room for a long text (HOW TO PLAY).
  void ShowRequest(const std::string& title, const std::string& content, bool withBalance = false,
                   bool tall = false);
  // Escape closes the dialog, Enter presses OK.
  bool OnKeyDown(engine::Key key) override;

 private:
  void OnOK();
  void OnClose();
};

}  // namespace game
