// The release: check the dragged word, clear a wrong one, complete the level on a right one.
#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/screens/success.h"

namespace game {

void GameScene::PointerUp() {
  FollowPickMode();
  if (tapPress) {
    const GridPos cell = *tapPress;
    const bool dragged = tapPressDragged;
    tapPress.reset();
    if (dragged)
      TryWord();
    else
      TapCell(cell);
    return;
  }
  // Taps leave their word for the try control: a release with no held tap (its press called off)
  // judges nothing.
  if (pickByTaps) return;
  TryWord();
}

void GameScene::TryWord() {
  // A held press that the keys tried meanwhile ends with nothing left to do.
  tapPress.reset();
  // A cancelled drag (Escape, Backspace past the first letter, the screen turning under the
  // finger) has nothing to judge.
  if (!dragging) return;
  dragging = false;
  ShowTryControl();
  const std::vector<GridPos> released = puzzle.Picked();
  switch (puzzle.Try()) {
    case PuzzleState::Verdict::Solved:
      touchAllowed = false;
      engine().log().Info("Done.");
      ShowRight();
      solvedAt = engine().now();
      completionPending = true;
      StartRoutine(CompleteLevelAfter(2.5f));
      return;
    case PuzzleState::Verdict::SolvedBefore:
      // The level completes once per scene; a second right release must not pay twice.
      return;
    case PuzzleState::Verdict::Wrong:
      // The state has dropped the picks; the cells and the lines follow. The word stays on the
      // picked-letters line while its cells shake, and the prompt comes back when they stop.
      Reset(released);
      HideLines();
      ShowWrong(released);
      NoteDaily(&DailyPlay::NoteWrong);
      return;
  }
}

void GameScene::ClearSelection() {
  ShowPicksCleared(puzzle.ClearPicks());
}

void GameScene::ShowPicksCleared(const std::vector<GridPos>& dropped) {
  Reset(dropped);
  HideLines();
  txtSliding->SetText(promptText);
  ShowTryControl();
}

void GameScene::SaveCompletion() {
  if (!completionPending) return;
  completionPending = false;
  if (daily) {
    // A date pays once, like a level, and moves no level counter.
    Common::WriteTogether([&] {
      if (daily->Solve(solvedAt)) Common::AddCoins(Common::COIN_PER_LEVEL);
    });
    return;
  }
  const int32_t level = Common::GetCurrLevel();
  // Always 0 to 2: an out-of-range saved type reads as the nearest one.
  const int32_t type = Common::GetInt(Common::KEY_G_TYPE);
  completedAll = level >= Common::maxLevels[static_cast<size_t>(type)] - 1;
  // The new level and its pay are saved together: a kill between two saves would otherwise keep
  // the level and lose the coins.
  Common::WriteTogether([&] {
    // The hints bought were for the level just solved.
    if (Common::GetInt(Common::HintsBoughtKey()) != 0) Common::SetInt(Common::HintsBoughtKey(), 0);
    if (!completedAll) {
      Common::SetCurrLevel(level + 1);
      Common::AddCoins(Common::COIN_PER_LEVEL);
    } else {
      Common::SetDoneAll();
    }
  });
}

bool GameScene::Settle() {
  if (!completionPending) {
    NoteDaily(&DailyPlay::NoteTime);
    return false;
  }
  SaveCompletion();
  engine().log().Info("The solved level is saved before its panel opens.");
  return true;
}

engine::Routine GameScene::CompleteLevelAfter(float seconds) {
  return {seconds, [this] {
            Common::HideBanner();
            // Saved here, or already when the game stopped or hid during the wait.
            SaveCompletion();
            const int32_t type = typeShown;
            std::string title = Common::gTypeNames[static_cast<size_t>(type)];
            std::string text = sourceWord + " vs. " + puzzle.Answer();
            // The pair keeps its own case; the note stands on a line of its own.
            if (completedAll) text += "\nYOU'VE DONE ALL THE LEVELS FOR THIS PART.";
            if (daily) {
              title = "DAILY #" + std::to_string(daily->pick().day);
              text = DailyResultText();
            }
            if (GameFace::Inst)
              if (auto* panel = GameFace::Inst->canvasSuccess->GetComponent<Success>()) {
                panel->ShowCanvas(title, text, MeaningsForPanel());
                if (daily) panel->OfferShare(DailyShareText());
              }
            StartRoutine(ShowAdsAfter(0.1f));
          }};
}

engine::Routine GameScene::ShowAdsAfter(float seconds) {
  return {seconds, [] { Common::ShowAds(); }};
}

}  // namespace game
