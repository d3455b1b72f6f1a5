// The daily on the real screens: the home button opens the date's level on its own board, the
// solve pays once in the same save as the result, and a solved date played again pays nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/daily/daily.h"
#include "game/puzzle/game_scene.h"
#include "support/durable_prefs.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;

constexpr game::CivilDate kDate{2026, 12, 30};

struct DailyGame {
  explicit DailyGame(uint64_t seed = 1) : h(Options(seed)) {
    h.engine.SetPrefs(&prefs);
    h.engine.SetSharer(&sharer);
    h.game->daily().calendar.SetToday(kDate);
    h.StartAtTitle();
    h.headless.RunFor(1.0);
    h.Load("HomeScene");
  }
  static testing_support::HarnessOptions Options(uint64_t seed) {
    testing_support::HarnessOptions options;
    options.seed = seed;
    return options;
  }
  void OpenDaily() {
    h.headless.Tap("btnDaily");
    h.engine.Flush();
  }
  std::vector<std::string> Letters() const {
    std::vector<std::string> rows;
    for (const auto& row : GameScene::Inst->GetBoard()) {
      std::string text;
      for (const auto& cell : row) text += cell.letter;
      rows.push_back(text);
    }
    return rows;
  }
  int32_t Saved(const std::string& key) const {
    const auto saved = prefs.Saved();
    const auto it = saved.find(key);
    return it == saved.end() ? 0 : it->second;
  }
  testing_support::DurablePrefs prefs;
  engine::RecordingSharer sharer;
  GameHarness h;
};

TEST(DailyPlay, TheDateGivesTheSameLevelAndBoardWhateverTheSessionsSeed) {
  struct Seen {
    std::vector<std::string> board;
    std::string answer;
    std::vector<game::GridPos> path;
  };
  std::vector<Seen> seen;
  for (uint64_t seed : {1ull, 987654321ull}) {
    DailyGame g(seed);
    g.OpenDaily();
    seen.push_back({g.Letters(), GameScene::Inst->AnswerWord(), GameScene::Inst->AnswerPath()});
    EXPECT_EQ(g.h.TextAt("HUD/txtGType"), "DAILY #30");
    // The date's pick, not the player's place in the type.
    EXPECT_EQ(GameScene::Inst->TypeShown(), game::PickOfDay(30).type);
  }
  EXPECT_EQ(seen[0].board, seen[1].board);
  EXPECT_EQ(seen[0].answer, seen[1].answer);
  EXPECT_EQ(seen[0].path, seen[1].path);
}

TEST(DailyPlay, ASolvePaysOnceInTheSameSaveAsItsResultAndMovesNoLevel) {
  DailyGame g;
  g.prefs.SetInt("TOTAL_COIN", 300);
  g.prefs.Save();
  g.OpenDaily();
  // A wrong word first: the two cells are the answer's own first letter twice over, never it.
  const auto path = GameScene::Inst->AnswerPath();
  g.h.DragAlong({path[0]});
  g.h.headless.RunFor(12);
  g.h.DragAlong(path);
  g.h.headless.RunFor(3);
  EXPECT_EQ(g.Saved("TOTAL_COIN"), 305);
  EXPECT_EQ(g.Saved(game::DailyKey(30, "STATE")), 2);
  EXPECT_EQ(g.Saved(game::DailyKey(30, "WRONG")), 1);
  EXPECT_EQ(g.Saved(game::DailyKey(30, "SECONDS")), 12);
  EXPECT_EQ(g.Saved("CURRENT_LEVEL_2"), 0);
  for (const auto& state : g.prefs.SavedStates()) {
    const auto solved = state.find(game::DailyKey(30, "STATE"));
    const auto coins = state.find("TOTAL_COIN");
    const bool paid = coins != state.end() && coins->second == 305;
    EXPECT_EQ(solved != state.end() && solved->second == 2, paid)
        << "a save held the solve without its pay, or the pay without the solve";
  }
  EXPECT_TRUE(g.h.Shown("canvasSuccess"));
  EXPECT_EQ(g.h.TextAt("canvasSuccess/panel/txtGType"), "DAILY #30");

  // SHARE in NEXT's place hands on the result, with no letter of the answer, and says so.
  EXPECT_FALSE(g.h.Shown("canvasSuccess/panel/btnNext"));
  g.h.headless.Tap("canvasSuccess/panel/btnShare");
  ASSERT_EQ(g.sharer.shared().size(), 1u);
  const std::string& text = g.sharer.shared()[0];
  EXPECT_EQ(text,
            "Lexitrail daily #30 \u00B7 synonyms \u00B7 \U0001F7E5\U0001F7E9 \u00B7 0 hints \u00B7 "
            "0:12 \u00B7 streak 1");
  std::string upper;
  for (char c : GameScene::Inst->AnswerWord()) upper += static_cast<char>(std::toupper(c));
  EXPECT_EQ(text.find(GameScene::Inst->AnswerWord()), std::string::npos);
  EXPECT_EQ(text.find(upper), std::string::npos);
  EXPECT_EQ(g.h.TextAt("notice/txtNotice"), "THE RESULT IS READY TO PASTE");

  // Home, and the same date again: the result at once, nothing paid.
  g.h.headless.Tap("canvasSuccess/panel/btnHome");
  g.h.engine.Flush();
  ASSERT_EQ(g.h.engine.activeSceneName(), "HomeScene");
  EXPECT_EQ(g.h.TextAt("btnDaily/txtDaily"), "DAILY #30 \u2713");
  g.OpenDaily();
  EXPECT_TRUE(g.h.Shown("canvasSuccess"));
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  g.h.headless.RunFor(3);
  EXPECT_EQ(g.Saved("TOTAL_COIN"), 305);
  EXPECT_EQ(g.Saved(game::DailyKey(30, "SECONDS")), 12);
}

TEST(DailyPlay, AHintIsChargedAndCountedInOneSave) {
  DailyGame g;
  g.prefs.SetInt("TOTAL_COIN", 300);
  g.prefs.Save();
  g.OpenDaily();
  const size_t saves = g.prefs.SavedStates().size();
  GameScene::Inst->Hint();
  ASSERT_EQ(g.prefs.SavedStates().size(), saves + 1);
  EXPECT_EQ(g.Saved("TOTAL_COIN"), 200);
  EXPECT_EQ(g.Saved(game::DailyKey(30, "HINTS")), 1);
}

}  // namespace
