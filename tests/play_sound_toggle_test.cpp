// The sound toggle in the settings panel: saved under its own key, and every clip silent while
// it is off.
#include <gtest/gtest.h>

#include <string>

#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/audio_play.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;

void OpenSettings(GameHarness& h) {
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  h.headless.Tap("HUD/btnSettings");
  ASSERT_TRUE(h.Shown("canvasSettings"));
}

std::string SoundIcon(GameHarness& h) {
  return h.engine.Find("btnSound/icon", false).front()->GetComponent<engine::Image>()->sprite();
}

TEST(PlaySoundToggle, TurnsOffSilentlyAndOnWithAClickAndIsSaved) {
  GameHarness h;
  OpenSettings(h);
  EXPECT_EQ(h.TextAt("btnSound/label"), "SOUND ON");
  EXPECT_EQ(SoundIcon(h), "icon_sound_on");
  const int64_t plays = h.audio.total();
  const int saves = h.prefs.saves();

  h.headless.Tap("canvasSettings/panel/btnSound");
  EXPECT_EQ(h.prefs.GetInt("SOUND_OFF"), 1);
  EXPECT_EQ(h.prefs.saves(), saves + 1);
  EXPECT_EQ(h.TextAt("btnSound/label"), "SOUND OFF");
  EXPECT_EQ(SoundIcon(h), "icon_sound_off");
  EXPECT_EQ(h.audio.total(), plays);
  // The panel stays open and the board stays locked under it.
  EXPECT_TRUE(h.Shown("canvasSettings"));
  EXPECT_FALSE(GameScene::Inst->touchAllowed);

  h.headless.Tap("canvasSettings/panel/btnSound");
  EXPECT_EQ(h.prefs.GetInt("SOUND_OFF"), 0);
  EXPECT_EQ(h.TextAt("btnSound/label"), "SOUND ON");
  ASSERT_EQ(h.audio.total(), plays + 1);
  EXPECT_EQ(h.audio.recent().back().clip, "click");
}

TEST(PlaySoundToggle, OffSilencesEveryClipAndTheGameGoesOn) {
  GameHarness h;
  h.prefs.SetInt("SOUND_OFF", 1);
  h.StartAtTitle();
  h.headless.Tap("btnPlay");
  h.headless.Tap("btnAnto");
  h.headless.Tap("canvasRequests/panel/btnOK");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  // A wrong word, then the right one, then the next level.
  const auto path = GameScene::Inst->AnswerPath();
  h.headless.Tap(game::CellName(path[0].row, path[0].col));
  h.DragAlong(path);
  h.headless.RunFor(2.5);
  ASSERT_TRUE(h.Shown("canvasSuccess"));
  h.headless.Tap("canvasSuccess/panel/btnNext");
  auto& player = *game::AudioPlay::Inst;
  player.PlayCellTouchSound();
  player.PlayTxtTouchSound();
  EXPECT_EQ(h.audio.total(), 0);
  EXPECT_EQ(h.prefs.GetInt("CURRENT_LEVEL_0"), 1);

  // The saved setting shows in the panel of the new level.
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.TextAt("btnSound/label"), "SOUND OFF");
}

}  // namespace
