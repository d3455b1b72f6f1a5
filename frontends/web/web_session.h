// The game as the page runs it, with no browser call in it: the shared game session on a
// canvas the page sizes. The page (web_main.cpp and the JavaScript layer) feeds it time, pointer
// events, keys and the canvas size, and paints the frames it makes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/frame_damage.h"
#include "frontends/common/game_session.h"
#include "frontends/web/frame_buffer.h"

namespace web {

// The seed in a page address (?seed=N): decimal digits only, 0 to 2^64 - 1.
std::optional<uint64_t> ParseSeed(std::string_view text);

struct SessionOptions {
  std::string dataDir = "/data";  // holds assets/ and scenes/
  uint64_t seed = 0;
};

class Session {
 public:
  // The page's services, handed to the session.
  explicit Session(frontend::SessionServices services) : session_(std::move(services)) {}

  // Shows the title screen on a canvas of this many pixels, at this many pixels per CSS pixel.
  // Returns what went wrong, or nothing.
  std::optional<std::string> Start(const SessionOptions& options, frontend::Size canvas,
                                   float pixelRatio);
  // The canvas changed size (a turned phone, a resized window).
  void Resize(frontend::Size canvas, float pixelRatio);

  // Pointer events in canvas pixels from its top-left corner.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  void PointerCancel() { session_.PointerCancel(); }
  // A key the page mapped to one of the game's keys, by its script name ("up", "space", ...);
  // `repeat` when the key is held. False when the name is none of them.
  bool Key(std::string_view name, bool repeat = false);
  // The page's reduce-motion request (the browser's prefers-reduced-motion): sets and saves the
  // game's own switch, the one its settings panel shows.
  void SetReduceMotion(bool on);
  // The browser's Back: one step back in the game (frontend::GameSession::Back). False on the
  // title screen, where the page lets the browser leave.
  bool Back() { return session_.Back(); }

  // The page is hidden or unloaded: writes at once what the game would save later (a solved
  // level before its panel). The game goes on where it was when the page shows again.
  bool Settle() { return session_.Settle(); }

  // Runs one frame `dtMicros` of game time after the last one (the page's time while shown).
  void Advance(int64_t dtMicros);
  // The game time (engine microseconds) at which the next frame must run, or -1 when only
  // input can change anything.
  int64_t NextFrameDue() const { return session_.NextFrameDue(); }
  // Whether what the frame shows has changed since the last Frame().
  bool Changed() const { return session_.Changed(); }
  // The frame to paint now, as frame_buffer.h lays it out, with the game's place on the canvas
  // and what changed since the frame before it (empty when there is no game). Valid until the
  // next call.
  const std::vector<uint8_t>& Frame();
  // The page's canvas lost its pixels or the frame before was never painted: the next frame
  // is painted whole.
  void RepaintAll() { damage_.Forget(); }
  // The same JSON as the headless driver's `dump`.
  std::string State();
  // The state with what the page's document for screen readers needs (access_json.h).
  std::string Access();
  // The picked cells of the puzzle on screen as JSON, [[row, col], ...] in the order picked,
  // or null off the puzzle: all a drag changes, for the document to follow while a finger is
  // down without reading the whole state.
  std::string Selection() const;
  // The sound clips the game plays (its sound player's), for the page to load ahead.
  std::vector<std::string> SoundClips() const;

  // The centre of the one shown object the path ("btn_2_3", "panel/btnOK") names, in canvas
  // pixels from the top-left; nothing when it names none or more than one. For the test hook.
  std::optional<engine::Vec2> CentreOf(std::string_view path) const;
  // The centre of the full-screen ad's close button in canvas pixels, while it is up.
  std::optional<engine::Vec2> AdCloseCentre();

  engine::Engine& engine() { return session_.engine(); }
  // The running game (once started): its daily's calendar, say.
  game::Game& game() { return session_.game(); }
  frontend::PixelRect viewport() const { return session_.mapping().viewport; }

 private:
  engine::Vec2 ToCanvas(const engine::Rect& r) const;

  frontend::GameSession session_;
  frontend::DamageTracker damage_;
  FrameWriter writer_;
  std::vector<uint8_t> none_;
};

}  // namespace web
