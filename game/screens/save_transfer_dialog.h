// The save code dialog of the settings panel: EXPORT gives the player the code of the whole
// save (and shows it, in groups of four); IMPORT reads one, says what it holds and replaces the
// save only when the player presses REPLACE. A code that cannot be used changes nothing.
#pragma once

#include <string>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/widgets.h"
#include "game/progress/save_code.h"

namespace game {

class SaveTransferDialog : public engine::ComponentOf<SaveTransferDialog>,
                           public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "SaveTransferDialog";
  engine::Handle<engine::Text> txtTitle;
  engine::Handle<engine::Text> txtContent;
  engine::Handle<engine::Button> btnOK;
  engine::Handle<engine::Text> txtOK;  // "OK", or "REPLACE" while an import waits for it
  engine::Handle<engine::Button> btnClose;

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // Gives the player the code of the save as it is now.
  void Export();
  // Asks the platform for a code; what it gives comes back to Offer().
  void Import();
  // Says what the text holds and asks to replace the save with it, or says why it cannot be used.
  void Offer(const std::string& text);
  // Escape closes the dialog (an import waiting for REPLACE is dropped), Enter presses OK.
  bool OnKeyDown(engine::Key key) override;

  // True while an import is shown and waits for REPLACE.
  bool waiting() const { return waiting_; }

  // The code in groups of four, so that a person can read it out or write it down.
  static std::string Grouped(const std::string& code);

 private:
  void Show(const std::string& title, const std::string& content, const std::string& ok);
  void OnOK();
  void OnClose();
  bool waiting_ = false;  // an import is shown and waits for REPLACE
  SaveValues offered_;    // what it holds
};

}  // namespace game
