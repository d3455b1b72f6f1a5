// Playing without a pointer: the board cursor and its picks (the drag's own rules), and the keys
// of the panels and the first screens. (The ad guard that keeps presses and keys off the game
// while a full-screen ad is up and for 300 ms after is tested at the game session's edge, in
// frontend_game_session_test.cpp.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/keys.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/game_harness.h"

namespace {

using engine::Key;
using game::GameScene;
using game::GridPos;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::GameHarness;

class PlayKeyboard : public ::testing::Test {
 protected:
  // Level 2 of the antonyms (hot-cold): no definition dialog covers the board.
  void OpenLevel2() {
    h.prefs.SetInt("CURRENT_LEVEL_0", 1);
    h.Load("GameScene");
    scene = GameScene::Inst.get();
  }
  void Press(Key key) { h.engine.KeyDown(key); }
  void Press(std::initializer_list<Key> keys) {
    for (Key k : keys) Press(k);
  }
  // Steers the shown cursor to the cell with the arrow keys.
  void CursorTo(GridPos to) {
    if (!scene->KeyCursor()) Press(Key::Right);
    while (scene->KeyCursor()->row < to.row) Press(Key::Down);
    while (scene->KeyCursor()->row > to.row) Press(Key::Up);
    while (scene->KeyCursor()->col < to.col) Press(Key::Right);
    while (scene->KeyCursor()->col > to.col) Press(Key::Left);
  }
  // Picks each cell in turn: the cursor goes there, Space picks it.
  void Pick(const std::vector<GridPos>& cells) {
    for (const GridPos& p : cells) {
      CursorTo(p);
      Press(Key::Space);
    }
  }
  // The object the cursor's marker sits on, or "" while it is hidden.
  std::string MarkerOn(const char* marker) const {
    auto found = h.engine.Find(marker, false);
    if (found.size() != 1 || !found[0]->activeInHierarchy()) return "";
    return found[0]->parent()->name();
  }

  GameHarness h;
  GameScene* scene = nullptr;
};

TEST_F(PlayKeyboard, FirstKeyShowsTheCursorOnTheCentreAndArrowsStopAtTheEdges) {
  OpenLevel2();
  EXPECT_EQ(scene->KeyCursor(), std::nullopt);
  EXPECT_EQ(MarkerOn("keyCursor"), "");
  Press(Key::Up);  // shows it; does not move it yet
  EXPECT_EQ(scene->KeyCursor(), GridPos(2, 2));
  EXPECT_EQ(MarkerOn("keyCursor"), "btn_2_2");
  Press({Key::Up, Key::Up, Key::Up, Key::Left, Key::Left, Key::Left});
  EXPECT_EQ(scene->KeyCursor(), GridPos(0, 0));  // row 0 is the top row; no wrapping
  Press({Key::Down, Key::Right});
  EXPECT_EQ(scene->KeyCursor(), GridPos(1, 1));
  EXPECT_EQ(MarkerOn("keyCursor"), "btn_1_1");
  EXPECT_TRUE(scene->Selection().empty());  // moving picks nothing
}

TEST_F(PlayKeyboard, SpacePicksLikeADragAndBackspaceDropsTheLastCell) {
  OpenLevel2();
  const std::vector<GridPos> path = scene->AnswerPath();
  ASSERT_GE(path.size(), 3u);
  Pick({path[0], path[1]});
  EXPECT_TRUE(scene->Dragging());
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{path[0], path[1]}));
  EXPECT_EQ(scene->txtSliding->text(), "CO");

  // A cell that does not touch the last pick is ignored, as a drag into it would be.
  const GridPos last = path[1];
  const GridPos far{last.row <= 2 ? last.row + 2 : last.row - 2, last.col};
  Pick({far});
  EXPECT_EQ(scene->Selection().size(), 2u);

  Press(Key::Backspace);
  EXPECT_EQ(scene->Selection(), std::vector<GridPos>{path[0]});
  EXPECT_EQ(scene->txtSliding->text(), "C");
  EXPECT_FALSE(scene->Line(0)->visible());
  Press(Key::Backspace);
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_FALSE(scene->Dragging());
  EXPECT_EQ(scene->txtSliding->text(), "Find the ANTONYM of 'HOT'");
  EXPECT_FALSE(scene->GetBoard()[static_cast<size_t>(path[0].row)][static_cast<size_t>(path[0].col)]
                   .selected);
  Press(Key::Backspace);  // nothing left to drop
  EXPECT_TRUE(scene->Selection().empty());
}

TEST_F(PlayKeyboard, EnterSubmitsAsAReleaseWould) {
  OpenLevel2();
  const std::vector<GridPos> path = scene->AnswerPath();
  // A wrong word clears at once; its letters leave the line with the shake.
  Pick({path[0], path[1]});
  Press(Key::Enter);
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_EQ(scene->txtSliding->text(), "CO");
  h.headless.RunFor(GameScene::kWrongSeconds);
  EXPECT_EQ(scene->txtSliding->text(), "Find the ANTONYM of 'HOT'");

  // The right one completes the level on the usual timeline.
  const size_t lines = h.log.lines().size();
  Pick(path);
  Press(Key::Enter);
  EXPECT_THAT(h.LinesSince(lines), Contains(HasSubstr("Done.")));
  EXPECT_FALSE(scene->touchAllowed);
  h.headless.RunFor(2.4);
  EXPECT_FALSE(h.Shown("canvasSuccess"));
  h.headless.RunFor(0.1);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_EQ(h.prefs.GetInt("CURRENT_LEVEL_0"), 2);
}

TEST_F(PlayKeyboard, EscapeDropsThePickedLettersAsACancelledDrag) {
  OpenLevel2();
  const std::vector<GridPos> path = scene->AnswerPath();
  Pick({path[0], path[1]});
  const size_t lines = h.log.lines().size();
  const int64_t playsBefore = h.audio.total();
  Press(Key::Escape);
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_FALSE(scene->Dragging());
  EXPECT_FALSE(scene->Line(0)->visible());
  EXPECT_EQ(scene->txtSliding->text(), "Find the ANTONYM of 'HOT'");
  EXPECT_FALSE(scene->GetBoard()[static_cast<size_t>(path[0].row)][static_cast<size_t>(path[0].col)]
                   .selected);
  // Nothing was judged: no wrong word, no sound; Enter after it has nothing to try either.
  Press(Key::Enter);
  EXPECT_EQ(h.audio.total(), playsBefore);
  EXPECT_EQ(h.LinesSince(lines), std::vector<std::string>{});
  // The board still plays: the cursor picks a new word from where it is.
  Pick(path);
  Press(Key::Enter);
  EXPECT_FALSE(scene->touchAllowed);
}

TEST_F(PlayKeyboard, EscapeOnTheHomeScreenGoesBackToTheTitle) {
  h.StartAtTitle();
  Press(Key::Enter);
  ASSERT_EQ(h.engine.activeSceneName(), "HomeScene");
  Press(Key::Escape);
  h.headless.RunFor(0.1);
  EXPECT_EQ(h.engine.activeSceneName(), "TitleScene");
}

TEST_F(PlayKeyboard, OpenPanelTakesTheKeysAwayFromTheBoard) {
  OpenLevel2();
  Press(Key::Right);
  h.headless.Tap("btnHint");  // the hint offer (no coins: the video offer)
  ASSERT_TRUE(h.Shown("canvasRequests"));
  Press({Key::Down, Key::Space});
  EXPECT_EQ(scene->KeyCursor(), GridPos(2, 2));
  EXPECT_TRUE(scene->Selection().empty());

  const int clicks = h.Clicks();
  Press(Key::Escape);  // as the close button
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(scene->touchAllowed);
  EXPECT_EQ(h.Clicks(), clicks + 1);
  Press(Key::Escape);  // no panel and no picks: back home
  h.headless.RunFor(0.1);
  EXPECT_EQ(h.engine.activeSceneName(), "HomeScene");
}

TEST_F(PlayKeyboard, EnterPressesTheDialogsOkAndTheNextButton) {
  h.prefs.SetInt("TOTAL_COIN", 300);
  OpenLevel2();
  h.headless.Tap("btnHint");
  ASSERT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NEED HELP ?");
  Press(Key::Enter);  // OK: the hint is bought
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 200);

  h.headless.RunFor(0.5);
  Pick(scene->AnswerPath());
  Press(Key::Enter);
  h.headless.RunFor(2.5);
  ASSERT_TRUE(h.Shown("canvasSuccess"));
  // The interstitial that follows the panel closes by itself after 3 s.
  h.headless.RunFor(3.5);
  ASSERT_FALSE(h.game->ads().Screen().fullscreen.has_value());
  Press(Key::Enter);
  EXPECT_EQ(h.TextAt("HUD/txtGType"), "ANTONYMS-LEVEL 3/344");
}

TEST_F(PlayKeyboard, TheSoundToggleIsReachedInItsPlaceBetweenTheButtons) {
  OpenLevel2();
  h.headless.Tap("btnSettings");
  Press({Key::Down, Key::Down, Key::Down, Key::Down});
  EXPECT_EQ(MarkerOn("keyFocus"), "btnSound");
  Press(Key::Enter);
  EXPECT_EQ(h.prefs.GetInt("SOUND_OFF"), 1);
  Press(Key::Down);
  EXPECT_EQ(MarkerOn("keyFocus"), "btnTapToPick");
}

TEST_F(PlayKeyboard, SettingsPanelEscapeClosesArrowsChooseEnterPresses) {
  OpenLevel2();
  h.headless.Tap("btnSettings");
  ASSERT_TRUE(h.Shown("canvasSettings"));
  Press(Key::Enter);  // no focus yet: nothing
  EXPECT_TRUE(h.Shown("canvasSettings"));
  Press(Key::Down);
  EXPECT_EQ(MarkerOn("canvasSettings/panel/btnMoreCoin/keyFocus"), "btnMoreCoin");
  Press({Key::Down, Key::Down});
  EXPECT_EQ(MarkerOn("keyFocus"), "btnHowToPlay");
  Press(Key::Enter);
  EXPECT_FALSE(h.Shown("canvasSettings"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "ANTONYM");  // the definition
  Press(Key::Escape);
  EXPECT_FALSE(h.Shown("canvasRequests"));

  // Opened again, the panel starts without a focus; Escape closes it.
  h.headless.Tap("btnSettings");
  EXPECT_EQ(MarkerOn("keyFocus"), "");
  Press(Key::Escape);
  EXPECT_FALSE(h.Shown("canvasSettings"));
  EXPECT_TRUE(scene->touchAllowed);
}

TEST_F(PlayKeyboard, TitleAndHomeScreensByKeyboard) {
  h.game->daily().calendar.SetToday({2027, 1, 10});
  h.StartAtTitle();
  Press(Key::Enter);
  ASSERT_EQ(h.engine.activeSceneName(), "HomeScene");
  Press(Key::Enter);  // no game type chosen yet
  EXPECT_EQ(h.engine.activeSceneName(), "HomeScene");
  Press(Key::Down);
  EXPECT_EQ(MarkerOn("keyFocus"), "btnAnto");
  Press({Key::Down, Key::Down});
  EXPECT_EQ(MarkerOn("keyFocus"), "btnSyno");
  Press(Key::Down);
  EXPECT_EQ(MarkerOn("keyFocus"), "btnDaily");
  Press({Key::Down, Key::Down, Key::Down});
  // The step back to yesterday's; the step forward is hidden on today's, and nothing wraps.
  EXPECT_EQ(MarkerOn("keyFocus"), "btnDailyPrev");
  Press({Key::Up, Key::Up, Key::Up});
  EXPECT_EQ(MarkerOn("keyFocus"), "btnHomo");
  Press(Key::Enter);
  EXPECT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_EQ(h.prefs.GetInt("GAME_TYPE"), 1);
}

// The guard, on the virtual clock. Interstitials close by themselves after `seconds`.
TEST(PlayRate, NoBrowserSaysSoOnScreenForAMomentAndInOneLogLine) {
  GameHarness h;
  h.urls.refusal = "no program to open web pages (xdg-open) is installed";
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  h.headless.Tap("btnSettings");
  const size_t lines = h.log.lines().size();
  h.headless.Tap("canvasSettings/panel/btnRate");
  EXPECT_EQ(h.urls.opened().size(), 1u);
  ASSERT_TRUE(h.Shown("notice"));
  EXPECT_EQ(h.TextAt("notice/txtNotice"), "NO WEB BROWSER TO OPEN THE STORE PAGE");
  const std::vector<std::string> said = h.LinesSince(lines);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_THAT(said[0], HasSubstr("cannot open the store page"));
  EXPECT_THAT(said[0], HasSubstr("xdg-open"));

  // A second press keeps the message its full time.
  h.headless.RunFor(2.0);
  h.headless.Tap("canvasSettings/panel/btnRate");
  h.headless.RunFor(2.0);
  EXPECT_TRUE(h.Shown("notice"));
  h.headless.RunFor(1.0);
  EXPECT_FALSE(h.Shown("notice"));

  // With a browser, nothing is said.
  h.urls.refusal.reset();
  h.headless.Tap("canvasSettings/panel/btnRate");
  EXPECT_FALSE(h.Shown("notice"));
}

}  // namespace
