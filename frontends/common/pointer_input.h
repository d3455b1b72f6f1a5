// Where a pointer press on the game's screen goes, the same in every frontend: a full-screen ad
// takes every press (only its close button does anything), the banner takes the presses on it,
// and the rest go to the game, with the moves of a drag cut into steps short enough that a quick
// swipe still passes through every cell it crosses. One pointer at a time. A press the guard
// refuses (just after an ad closed or the screen changed, or on an ad that has only just
// appeared) reaches nothing: this is the one place presses are checked.
#pragma once

#include <string>

#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "game/ads/ad_input_guard.h"

namespace frontend {

class PointerInput {
 public:
  // Receives what reaches the game (positions in engine screen pixels) and the ads.
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void Down(engine::Vec2 p) = 0;
    virtual void Move(engine::Vec2 p) = 0;
    // The press ends at p; the sink moves the pointer there first.
    virtual void Up(engine::Vec2 p) = 0;
    // The press ends without a release: what it began on lets go, and nothing is clicked.
    virtual void Drop() = 0;
    // The press is called off: a drag on the board drops its picks unjudged, and what the press
    // began on lets go, unclicked.
    virtual void Cancel() = 0;
    // The player closed the full-screen ad.
    virtual void AdClosed() {}
    // The player tapped the banner.
    virtual void BannerClicked() {}
  };

  PointerInput(engine::Engine& engine, adsdk::Simulation& ads, game::AdInputGuard& guard,
               Sink& sink)
      : engine_(engine), ads_(ads), guard_(guard), sink_(sink) {}

  // The longest step between the positions the game sees during a drag, in engine pixels.
  void SetDragStep(float pixels) { drag_step_ = pixels > 0 ? pixels : 1.0f; }

  // Where a press goes.
  enum class Route {
    Game,     // the game beneath
    AdClose,  // the full-screen ad's close button
    Ad,       // the full-screen ad elsewhere, or an ad just up: nothing happens
    Banner,   // the banner
    Gate,     // nothing: the moment after an ad closed or the screen changed keeps presses off
  };
  // Where a press at p would go now; `why`, when given, says why a press that is not the game's
  // does not reach it. Changes nothing.
  Route RouteOf(engine::Vec2 p, std::string* why = nullptr) const;

  // Pointer events in engine screen pixels (from the bottom-left of the game's screen). A press
  // while another is held is ignored; a move without a press is a hover.
  void Down(engine::Vec2 p);
  void Move(engine::Vec2 p);
  void Up(engine::Vec2 p);
  // The press is called off (a touch the browser took over, the screen changing under it): the
  // game drops what the press was doing, judges nothing and clicks nothing.
  void Cancel();
  // The press ends with no release anywhere: the game lets go of what it pressed, unclicked.
  void Drop();
  bool pressed() const { return press_ != Press::None; }
  // Whether the press held now is the game's.
  bool gameHasPress() const { return press_ == Press::Game; }

 private:
  enum class Press { None, Game, AdClose, AdElsewhere, Banner };
  bool OverBanner(engine::Vec2 p) const;
  bool OverAdClose(engine::Vec2 p) const;
  void DragTo(engine::Vec2 p);

  engine::Engine& engine_;
  adsdk::Simulation& ads_;
  game::AdInputGuard& guard_;
  Sink& sink_;
  float drag_step_ = 4.0f;
  Press press_ = Press::None;
  engine::Vec2 last_{};
};

}  // namespace frontend
