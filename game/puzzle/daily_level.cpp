// The puzzle screen playing a daily: the date's level and board, its result kept as it is
// played, and the level-complete panel with the result and the streak.
#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/screens/success.h"

namespace game {

bool GameScene::BeginDaily() {
  const DailyChoice* choice = engine().Provided<DailyChoice>();
  if (choice == nullptr || choice->day < 1) return false;
  // The date is the one chosen on the home screen, whatever the clock says by the time the
  // puzzle is solved: a puzzle started before midnight counts for the day it was started on.
  const int64_t day = choice->day;
  const int64_t today = choice->Today();
  Common::WriteTogether([&] { daily.emplace(engine().prefs(), day, today, engine().now()); });
  return true;
}

void GameScene::NoteDaily(void (DailyPlay::*note)(double)) {
  if (!daily) return;
  Common::WriteTogether([&] { ((*daily).*note)(engine().now()); });
}

void GameScene::OnDestroy() {
  // Leaving the puzzle keeps the time spent on it.
  if (daily && !completionPending) NoteDaily(&DailyPlay::NoteTime);
}

Streak GameScene::DailyStreak() const {
  const DailyChoice* choice = engine().Provided<DailyChoice>();
  return StreakOf(engine().prefs(), choice != nullptr ? choice->Today() : daily->pick().day);
}

std::string GameScene::DailyShareText() const {
  return daily ? ShareText(daily->pick(), daily->result(), DailyStreak()) : std::string();
}

std::string GameScene::DailyResultText() const {
  if (!daily) return {};
  const DailyResult& result = daily->result();
  const Streak streak = DailyStreak();
  std::string text = sourceWord + " vs. " + puzzle.Answer();
  text += "\n" + std::to_string(result.wrong) + " WRONG" + " \u00B7 " +
          std::to_string(result.hints) + (result.hints == 1 ? " HINT" : " HINTS") + " \u00B7 " +
          ClockText(result.seconds);
  text +=
      "\nSTREAK " + std::to_string(streak.current) + " \u00B7 BEST " + std::to_string(streak.best);
  if (result.state == DailyState::SolvedLater)
    text += "\nA PAST DATE DOES NOT COUNT FOR THE STREAK.";
  return text;
}

void GameScene::ShowDailySolvedBefore() {
  touchAllowed = false;
  if (!GameFace::Inst) return;
  if (auto* panel = GameFace::Inst->canvasSuccess->GetComponent<Success>()) {
    panel->ShowCanvas("DAILY #" + std::to_string(daily->pick().day), DailyResultText(),
                      MeaningsForPanel());
    panel->OfferShare(DailyShareText());
  }
}

}  // namespace game
