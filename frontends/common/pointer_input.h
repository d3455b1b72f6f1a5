// Where a pointer press on the game's screen goes, the same in every frontend: a full-screen ad
// takes every press (only its close button does anything), the banner takes the presses on it,
// and the rest go to the game, with the moves of a drag cut into steps short enough that a quick
// swipe still passes through every cell it crosses. One pointer at a time. A press the engine's
// input gate refuses (just after an ad closed) reaches nothing.
#pragma once

#include "adsdk/simulation.h"
#include "engine/engine.h"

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
    // The player closed the full-screen ad.
    virtual void AdClosed() {}
    // The player tapped the banner.
    virtual void BannerClicked() {}
  };

  PointerInput(engine::Engine& engine, adsdk::Simulation& ads, Sink& sink)
      : engine_(engine), ads_(ads), sink_(sink) {}

  // The longest step between the positions the game sees during a drag, in engine pixels.
  void SetDragStep(float pixels) { drag_step_ = pixels > 0 ? pixels : 1.0f; }

  // Pointer events in engine screen pixels (from the bottom-left of the game's screen). A press
  // while another is held is ignored; a move without a press is a hover.
  void Down(engine::Vec2 p);
  void Move(engine::Vec2 p);
  void Up(engine::Vec2 p);
  // The press ends without a release where it was (a touch the browser took over): the game
  // sees a release at the last position it was given.
  void Cancel();
  bool pressed() const { return press_ != Press::None; }

 private:
  enum class Press { None, Game, AdClose, AdElsewhere, Banner };
  bool OverBanner(engine::Vec2 p) const;
  bool OverAdClose(engine::Vec2 p) const;
  void DragTo(engine::Vec2 p);

  engine::Engine& engine_;
  adsdk::Simulation& ads_;
  Sink& sink_;
  float drag_step_ = 4.0f;
  Press press_ = Press::None;
  engine::Vec2 last_{};
};

// A sink that hands the pointer straight to the engine's pointer routing.
class EnginePointerSink final : public PointerInput::Sink {
 public:
  explicit EnginePointerSink(engine::Engine& engine) : engine_(engine) {}
  void Down(engine::Vec2 p) override { engine_.PointerDown(p); }
  void Move(engine::Vec2 p) override { engine_.PointerMove(p); }
  void Up(engine::Vec2 p) override {
    engine_.PointerMove(p);
    engine_.PointerUp(p);
  }

 private:
  engine::Engine& engine_;
};

}  // namespace frontend
