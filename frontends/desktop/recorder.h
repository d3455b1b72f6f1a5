// Pointer input for the engine, optionally written down as a lexitrail-cli script that replays
// the session: `wait S` between events, `press`/`enter`/`release` by object path, `tap` for a
// click on one object, `key NAME`, `ad close`. With the same seed, screen and store the replay
// reaches the same result. The waits are the engine clock between events; the window advances that
// clock once per frame, so an event is stamped with the frame it was handled in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "frontends/common/pointer_input.h"

namespace desktop {

// What the header of a recorded script says about the run.
struct RecordHeader {
  uint64_t seed = 0;
  int screenWidth = 0, screenHeight = 0;
  float dpi = 0;
  std::optional<std::string> wordsDir;
  std::optional<std::string> adsFile;
  std::map<std::string, int32_t> prefs;  // the store at start, written as `set` lines
};

// The shortest path suffix ("btn_2_3", "panel/btnOK") that names only this active object, or
// its whole path when no suffix is unique.
std::string UniqueName(const engine::Engine& engine, const engine::Object& object);

class PointerRouter final : public frontend::PointerInput::Sink {
 public:
  // `script` may be null: the router then only forwards to the engine.
  PointerRouter(engine::Engine& engine, std::ostream* script) : engine_(engine), out_(script) {}

  void WriteHeader(const RecordHeader& header);
  // The pointer events, in engine screen pixels. Up moves the pointer to p first.
  void Down(engine::Vec2 p) override;
  void Move(engine::Vec2 p) override;
  void Up(engine::Vec2 p) override;
  bool down() const { return down_; }
  // The player closed the full-screen ad.
  void AdClosed() override;
  // The player tapped the banner: a comment only (the driver has no command for it).
  void BannerClicked() override;
  // A key press for the engine, written as `key NAME` when it reached the game (or closed an
  // ad). Returns why it was refused, or empty.
  std::string Key(engine::Key key);
  // A line for the reader of the script that the driver skips.
  void Comment(const std::string& text);

 private:
  void WaitUntilNow();
  void Line(const std::string& text);
  void FlushPress();
  // Records the pointer moving into `target` (or into empty space for nullptr).
  void RecordEnter(engine::Object* target);
  std::string Name(const engine::Object& o) const { return UniqueName(engine_, o); }
  void CheckCentre(const engine::Object& o);

  engine::Engine& engine_;
  std::ostream* out_;
  int64_t written_us_ = 0;  // the engine time the script has reached
  bool down_ = false;
  bool wrote_since_down_ = false;  // a press or enter of this press is in the script
  engine::Handle<engine::Object> hover_;
  // A press not yet written: it becomes a `tap` if the release comes on the same object with
  // nothing in between.
  struct Press {
    std::string name;
    engine::Handle<engine::Object> target;
    int64_t at = 0;
    int64_t routineDue = -1;
  };
  std::optional<Press> press_;
};

}  // namespace desktop
