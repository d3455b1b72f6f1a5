// The player's input written down, as it reaches the game, as a lexitrail-cli script that
// replays the session: `wait S` between events, `press`/`enter`/`release` by object path, `tap` for
// a click on one object, `key NAME`, `ad close`. With the same seed, screen and store the replay
// reaches the same result. The waits are the engine clock between events; the window advances that
// clock once per frame, so an event is stamped with the frame it was handled in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "frontends/common/game_session.h"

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

// Watches the input at the session's edge and writes the script; it sends nothing anywhere.
class SessionRecorder final : public frontend::InputObserver {
 public:
  SessionRecorder(const engine::Engine& engine, std::ostream& script)
      : engine_(engine), out_(script) {}

  void WriteHeader(const RecordHeader& header);
  void PointerDown(engine::Vec2 p) override;
  void PointerMove(engine::Vec2 p) override;
  void PointerUp(engine::Vec2 p) override;
  // Written as `cancel`.
  void PointerCancelled() override;
  // Written as `key NAME`.
  void KeyDelivered(engine::Key key) override;
  void AdClosed() override;
  // A comment only (the driver has no command for it).
  void BannerClicked() override;
  // A comment: the replay keeps the first size.
  void ScreenChanged(const engine::Screen& screen) override;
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

  const engine::Engine& engine_;
  std::ostream& out_;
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
