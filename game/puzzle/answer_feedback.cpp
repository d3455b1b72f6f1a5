// What a release shows and sounds like: a right word's trail turns to the solved look with a
// rising chime; a wrong word's cells take the wrong look and shake, with a soft low sound.
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"

namespace game {

namespace {

constexpr float kShakeStepSeconds = 1.0f / 60.0f;
constexpr float kShakeAmplitude = 12.0f;  // reference pixels
constexpr float kShakeHz = 11.0f;

}  // namespace

void GameScene::ShowRight() {
  EndFeedback();
  feedback = Feedback::Right;
  feedbackCells = puzzle.Picked();
  ++feedbackRun;
  for (const GridPos& p : feedbackCells) ApplyHighlightSkin(*CellObject(p), *btnSkinSolvedPrefab);
  for (auto& line : lineRenderers)
    if (line) line->color = solvedLineColor;
  Common::RightSound();
}

void GameScene::ShowWrong(const std::vector<GridPos>& cells) {
  EndFeedback();
  if (cells.empty()) {
    txtSliding->SetText(promptText);
    return;
  }
  feedback = Feedback::Wrong;
  feedbackCells = cells;
  const uint64_t run = ++feedbackRun;
  feedbackStartMicros = engine().nowMicros();
  for (const GridPos& p : feedbackCells) ApplyNormalSkin(*CellObject(p), *btnSkinWrongPrefab);
  Common::WrongSound();
  // With motion reduced the red cells and their crosses say it without the shake.
  if (!Common::ReduceMotion()) StartRoutine(ShakeStep(run));
  StartRoutine(EndWrongAfter(kWrongSeconds, run));
}

engine::Routine GameScene::ShakeStep(uint64_t run) {
  return {kShakeStepSeconds, [this, run] {
            if (run != feedbackRun || feedback != Feedback::Wrong) return;
            const double t = static_cast<double>(engine().nowMicros() - feedbackStartMicros) / 1e6;
            if (t >= kWrongSeconds) return;
            // A side-to-side shake that dies away over the effect.
            const double fade = 1.0 - t / kWrongSeconds;
            const auto dx = static_cast<float>(kShakeAmplitude * fade *
                                               std::sin(2.0 * std::numbers::pi * kShakeHz * t));
            for (const GridPos& p : feedbackCells)
              if (engine::Object* cell = CellObject(p)) cell->layout.pos.x = dx;
            StartRoutine(ShakeStep(run));
          }};
}

engine::Routine GameScene::EndWrongAfter(float seconds, uint64_t run) {
  return {seconds, [this, run] {
            if (run == feedbackRun && feedback == Feedback::Wrong) EndFeedback();
          }};
}

void GameScene::EndFeedback() {
  if (feedback == Feedback::None) return;
  for (const GridPos& p : feedbackCells) {
    if (engine::Object* cell = CellObject(p)) cell->layout.pos = {};
    Reset(p.row, p.col);
  }
  if (feedback == Feedback::Right)
    for (auto& line : lineRenderers)
      if (line) line->color = trailLineColor;
  // The wrong word's letters leave the line with the shake, unless a new pick has replaced them.
  if (feedback == Feedback::Wrong && puzzle.Picked().empty()) txtSliding->SetText(promptText);
  feedbackCells.clear();
  feedback = Feedback::None;
  engine().Touch();
}

}  // namespace game
