// One running game, the same for every frontend: the engine with the platform's services, the
// game, its screen and camera fit, the player's pointer and keys (through the shared pointer
// routing and the ad input guard), the clock and frame pacing, and the frames to paint. The
// desktop window, the web page and the headless driver only turn their platform's events into
// these calls and paint, print or record what comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/keys.h"
#include "engine/prefs.h"
#include "engine/services.h"
#include "frontends/common/draw_list.h"
#include "frontends/common/frame_pacing.h"
#include "frontends/common/geometry.h"
#include "frontends/common/pointer_input.h"
#include "frontends/common/svg_sizing.h"
#include "game/game.h"
#include "game/progress/save_transfer.h"

namespace frontend {

// The platform's services, handed to the session: it owns them, and they outlive the engine and
// the game that use them.
struct SessionServices {
  std::unique_ptr<engine::PrefsStore> prefs;   // null: kept in memory
  std::unique_ptr<engine::AudioOutput> audio;  // null: silent until SetAudio
  std::unique_ptr<engine::UrlOpener> urls;     // null: noted, never opened
  // How a save code reaches the player and comes back; null: EXPORT and IMPORT say they cannot.
  std::unique_ptr<game::SaveTransfer> transfer;
  std::unique_ptr<engine::TextSharer> sharer;  // null: noted, never handed on
};

// What the frontend draws on.
struct Surface {
  Size window;    // the units pointer positions come in (window coordinates; canvas pixels)
  Size drawable;  // the pixels drawn
  float dpi = 0;  // pixels per inch, 0 when unknown
  // Drawable pixels per point the player moves the pointer by (a window unit, a CSS pixel); 0
  // for a scripted pointer that jumps from one object's centre to the next as written.
  float pixelsPerPoint = 1;
};

// How far the pointer may travel between the positions the game sees during a drag, in points:
// a quick swipe still passes through every cell it crosses.
inline constexpr float kDragStepPoints = 4.0f;

// Sees what reaches the game, at the session's edge, just before the engine does (recording).
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  // Pointer positions in engine screen pixels; Up comes after a Move to the same point.
  virtual void PointerDown(engine::Vec2 p) = 0;
  virtual void PointerMove(engine::Vec2 p) = 0;
  virtual void PointerUp(engine::Vec2 p) = 0;
  // The press was called off: nothing judged, nothing clicked.
  virtual void PointerCancelled() = 0;
  // A key that reached the game, or closed the ad over it.
  virtual void KeyDelivered(engine::Key key) = 0;
  // The player closed the full-screen ad; tapped the banner.
  virtual void AdClosed() = 0;
  virtual void BannerClicked() = 0;
  // The game's screen changed size or density after the start.
  virtual void ScreenChanged(const engine::Screen& screen) = 0;
};

class GameSession final : private PointerInput::Sink {
 public:
  // The engine with these services plugged in; no game yet (add log sinks now).
  explicit GameSession(SessionServices services);
  ~GameSession() override;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Seeds the random source and makes the game (configuration, word lists, ad networks);
  // throws game::ConfigError.
  void MakeGame(game::GameOptions options, uint64_t seed);
  // Shows the title screen; throws engine::SceneError.
  void Start();

  // The game is quitting, its window closing, or its page hiding: writes at once what the game
  // would otherwise save only later (a solved level before its panel). The game goes on as before
  // if it runs again. True when something was written.
  bool Settle();

  engine::Engine& engine() { return engine_; }
  const engine::Engine& engine() const { return engine_; }
  game::Game& game() { return *game_; }
  adsdk::Simulation& ads() { return game_->ads(); }
  bool hasGame() const { return game_ != nullptr; }
  // Click sounds played since the start, whichever audio output was plugged in then.
  int clicks() const { return audio_.clicks; }
  // Plugs in the sound output (the device opened after the first frame); null is silence.
  void SetAudio(std::unique_ptr<engine::AudioOutput> audio);
  // Who sees the input that reaches the game; null for nobody. It must outlive the session's use.
  void SetObserver(InputObserver* observer) { observer_ = observer; }

  // The surface changed (or is first known): fits the game's screen into it and refits the
  // camera when the screen changed. Always asks for a new frame. True when the screen changed.
  bool Resize(const Surface& surface);
  // The game's screen itself, with no surface around it (a script): nothing is letterboxed, and
  // pointer moves are not cut into steps.
  void SetScreen(const engine::Screen& screen);
  // How window units, pixels and the game's screen relate now.
  const ScreenMapping& mapping() const { return mapping_; }

  // The player's pointer, in engine screen pixels (mapping() converts): through the pointer
  // routing, which sends presses to the full-screen ad, the banner or the game.
  void PointerDown(engine::Vec2 p);
  void PointerMove(engine::Vec2 p);
  void PointerUp(engine::Vec2 p);
  // The press is called off (a touch the browser took over): a drag drops its picks unjudged.
  // A change of the game's screen calls off a held press the same way.
  void PointerCancel();
  bool pointerPressed() const { return pointer_ && pointer_->pressed(); }
  // Where a press at p would go now, and in `why` why it would not reach the game (an ad over
  // it, the banner, the moment after an ad). Changes nothing.
  PointerInput::Route PressRoute(engine::Vec2 p, std::string* why);
  // Ends the game's held press where it began, without a click (a script pressing again).
  void DropPress();
  // A key (`repeat`: the platform's repeat of a held one, dropped for keys that act once);
  // returns why it did not reach the game, or empty (Escape may close the ad instead).
  std::string Key(engine::Key key, bool repeat = false);
  // One step back, as a phone's back button goes: the full-screen ad, the open panel or dialog
  // closes, else a drag's picks drop, else the game goes back a screen (puzzle, home, title).
  // The desktop's Escape, the page's Back and the driver's `back` all come here. False when there
  // is nothing to go back to (the title screen): the frontend leaves the game. `refusal` says why
  // an ad kept it off the game (the back is used up, nothing left).
  bool Back(std::string* refusal = nullptr);

  // Runs the clock to the frontend's time (engine microseconds), in one frame; never back.
  void AdvanceTo(int64_t micros);
  // Runs one frame this long after the last.
  void Advance(int64_t dtMicros);
  // Runs frames at the target frame rate for this long (the virtual clock of a script).
  void RunFor(double seconds) { headless_.RunFor(seconds); }
  // The engine time at which the next frame must run, or -1 when only input can change anything.
  int64_t NextFrameDue() const;

  // Whether the frame on screen is out of date: the game or the ads changed, or a new frame was
  // asked for since the last TakeFrame().
  bool Changed() const;
  // Whether the guard keeps presses off the game now (an ad up or just gone, a new screen).
  bool PressesBlocked() const;
  // Asks for a new frame (the window was exposed, the painter lost its pixels).
  void Invalidate() { dirty_ = true; }
  // The frame to paint now; what it shows counts as on screen from here.
  Frame TakeFrame();
  // The sprites' SVG files and their shapes, read once for every painter.
  SpriteFiles& sprites() { return sprites_; }

 private:
  // Applies a new screen; true when it changed.
  bool ApplyScreen(const engine::Screen& screen);
  void SetDragStep();
  // What reaches the game from the pointer routing.
  void Down(engine::Vec2 p) override;
  void Move(engine::Vec2 p) override;
  void Up(engine::Vec2 p) override;
  void Drop() override;
  void Cancel() override;
  void AdClosed() override;
  // Hands the key to the ad on screen or the game; true when one of them took it.
  bool Deliver(engine::Key key, std::string* refusal);
  void BannerClicked() override;

  // Counts clicks and passes every sound on to the platform's output, if any.
  struct CountingAudio final : engine::AudioOutput {
    void PlayOneShot(const std::string& clip, float volume) override;
    std::unique_ptr<engine::AudioOutput> out;
    int clicks = 0;
  };

  // Declared before the engine: destroyed after it and the game.
  std::unique_ptr<engine::PrefsStore> prefs_;
  CountingAudio audio_;
  std::unique_ptr<engine::UrlOpener> urls_;
  std::unique_ptr<game::SaveTransfer> transfer_;
  std::unique_ptr<engine::TextSharer> sharer_;
  engine::Engine engine_;
  engine::Headless headless_;
  SpriteFiles sprites_;
  std::unique_ptr<game::Game> game_;
  std::unique_ptr<PointerInput> pointer_;
  InputObserver* observer_ = nullptr;

  Surface surface_;
  ScreenMapping mapping_;
  bool dirty_ = true;
  uint64_t drawn_revision_ = 0;
  AdScreenKey drawn_ads_;
  bool drawn_blocked_ = false;  // whether the ad guard kept presses off the game at that frame
};

}  // namespace frontend
