// Success: the level-complete panel with next, home and rate.
#pragma once

#include <string>
#include <vector>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/widgets.h"

namespace game {

// The level-complete panel's meanings, one entry per word with a blank line between entries, so
// that where a wrapped entry ends and the next begins shows at a glance.
std::string MeaningsText(const std::vector<std::string>& entries);

class Success : public engine::ComponentOf<Success>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "Success";
  engine::Handle<engine::Button> btnNext;
  engine::Handle<engine::Button> btnShare;  // a daily's result to share, in NEXT's place
  engine::Handle<engine::Button> btnRate;
  engine::Handle<engine::Button> btnHome;
  engine::Handle<engine::Text> txtGType;
  engine::Handle<engine::Text> txtConent;
  engine::Handle<engine::Text> txtMeanings;  // what the two words mean, one entry each

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // Sets the heading, the body and the meaning entries (MeaningsText) and shows the panel.
  void ShowCanvas(const std::string& title, const std::string& content,
                  const std::vector<std::string>& meanings = {});
  // Shows SHARE for the text in place of NEXT (a daily's result), until the next ShowCanvas.
  void OfferShare(const std::string& text);
  // The text SHARE hands on; empty while NEXT shows.
  const std::string& ShareOffered() const { return shareText_; }
  // The meaning entries last shown, one per word.
  const std::vector<std::string>& Meanings() const { return meanings_; }
  // Enter presses NEXT, or SHARE in its place.
  bool OnKeyDown(engine::Key key) override;

 private:
  std::vector<std::string> meanings_;
  std::string shareText_;
};

}  // namespace game
