// Buying a hint, showing the game type's definition, and crediting a watched video.
#include <algorithm>

#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/screens/requests.h"
#include "game/services.h"

namespace game {

namespace {

void HideRequestDialog() {
  if (GameFace::Inst) GameFace::Inst->canvasRequests->SetActive(false);
}

}  // namespace

void GameScene::Hint() {
  HideRequestDialog();
  const std::vector<GridPos> candidates = UnhintedPathCells();
  // Nothing left to mark: the player is not charged for a hint that shows nothing.
  if (candidates.empty()) {
    touchAllowed = true;
    return;
  }
  // The coins and the count of hints bought for this level (or this date's daily) go in one
  // save, so that a new board for it marks as many cells as were paid for.
  Common::WriteTogether([&] {
    Common::AddCoins(-Common::COIN_PER_HINT);
    if (daily) {
      daily->NoteHint(engine().now());
      return;
    }
    const std::string key = Common::HintsBoughtKey();
    Common::SetInt(key, std::min(Common::GetInt(key) + 1, Common::MAX_HINTS));
  });
  engine().log().Info("hint.");
  const int32_t k = Common::RndInt(0, static_cast<int32_t>(candidates.size()));
  StartRoutine(RevealHintAfter(0.4f, candidates[static_cast<size_t>(k)]));
}

void GameScene::RestoreBoughtHints() {
  // Never more than the answer has letters, whatever the store says.
  const int32_t bought = daily ? daily->result().hints : Common::GetInt(Common::HintsBoughtKey());
  for (int32_t i = 0; i < bought; ++i) {
    const std::vector<GridPos> candidates = UnhintedPathCells();
    if (candidates.empty()) return;
    const int32_t k = Common::RndInt(0, static_cast<int32_t>(candidates.size()));
    const GridPos cell = candidates[static_cast<size_t>(k)];
    puzzle.MarkHint(cell);
    if (engine::Object* target = CellObject(cell)) ApplyHintSkin(*target, *btnSkinHintPrefab);
  }
}

std::vector<GridPos> GameScene::UnhintedPathCells() const {
  return puzzle.UnhintedPathCells();
}

engine::Routine GameScene::RevealHintAfter(float seconds, GridPos cell) {
  return {seconds, [this, cell] {
            // A level solved while the mark was pending keeps the buttons locked: settings or
            // home during the completion wait would leave the solved level unpaid.
            if (!puzzle.Solved()) touchAllowed = true;
            puzzle.MarkHint(cell);
            // A cell of the solved trail keeps the solved look; the mark shows if it clears.
            const bool solved =
                feedback == Feedback::Right &&
                std::find(feedbackCells.begin(), feedbackCells.end(), cell) != feedbackCells.end();
            if (engine::Object* target = CellObject(cell); target != nullptr && !solved)
              ApplyHintSkin(*target, *btnSkinHintPrefab);
          }};
}

void GameScene::ApplyHintSkin(engine::Object& cell, const engine::Object& skin) {
  // The letter keeps its colour: only the sprite marks the cell.
  CopySkinSprite(cell, skin);
}

void GameScene::ShowDef(bool howToPlay) {
  Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::DEF));
  if (!GameFace::Inst) return;
  auto* dialog = GameFace::Inst->canvasRequests->GetComponent<Requests>();
  // A level's type is read from the store on every call; a daily's is the date's.
  const int32_t type = daily ? typeShown : Common::GetInt(Common::KEY_G_TYPE);
  if (dialog == nullptr || type < 0 || type > 2) return;
  dialog->ShowRequest(Common::gTypeNames_Short[static_cast<size_t>(type)],
                      howToPlay
                          ? HowToPlayText(type, ServicesOf(engine()).keyboard, Common::TapToPick())
                          : Common::defs[static_cast<size_t>(type)],
                      false, howToPlay);
}

void GameScene::RewardSuccess() {
  HideRequestDialog();
  Common::AddCoins(Common::COIN_PER_REWARD);
  touchAllowed = true;
}

}  // namespace game
