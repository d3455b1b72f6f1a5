// Title and home screens, the level-complete panel's buttons, and the one run-wide sound player.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/audio_play.h"
#include "game/screens/success.h"
#include "game/services.h"
#include "support/durable_prefs.h"
#include "support/game_harness.h"
#include "support/param_name.h"

namespace {

using game::AudioPlay;
using game::GameScene;
using testing_support::DurablePrefs;
using testing_support::GameHarness;

// These tests play the game headlessly: they tap widgets by name, then read back the active scene,
// label texts, stored preferences, opened pages and recorded sounds. Control runs from title to
// home to puzzle, and the chosen puzzle type travels between the last two as the GAME_TYPE
// preference. The success tests skip that route and load the puzzle directly with preset
// preferences. Preferences that decide a level must be set before its scene loads. GameScene::Inst
// and AudioPlay::Inst are shared globals, so they are read again after a scene change instead of
// being carried over it.
int CountAudioPlayers(const std::vector<std::shared_ptr<engine::Object>>& roots) {
  int n = 0;
  // A std::function rather than a plain lambda, because visit calls itself by name to walk the
  // children. It counts the object it is given as well as its descendants, and n keeps adding up
  // over all roots.
  std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
    n += o.GetComponent<AudioPlay>() != nullptr ? 1 : 0;
    for (const auto& child : o.children()) visit(*child);
  };
  for (const auto& root : roots) visit(*root);
  return n;
}

// A failed ASSERT returns only from this helper, not from its caller. Called from SetUp it still
// counts as a fatal failure there, and gtest then skips the test body.
void SolveAlongPath(GameHarness& h) {
  const auto path = GameScene::Inst->AnswerPath();
  ASSERT_FALSE(path.empty()) << "the level has no board";
  h.DragAlong(path);
  // The panel appears only after simulated time has passed, so the clock must run on before it is
  // looked for.
  h.headless.RunFor(2.5);
  ASSERT_TRUE(h.Shown("canvasSuccess"));
}

struct TypeCase {
  const char* button;
  int type;
  std::string caption;
  const char* prompt;
  const char* startLine;  // what the puzzle logs as it starts
};

// gtest finds PrintTo through the argument's namespace when it reports a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.button;
}

class PlayScreensHome : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PlayScreensHome, TitleThenHomeThenThePuzzleOfTheChosenType) {
  const TypeCase& c = GetParam();
  // prefs and savedTypeAtStart are declared before the harness so that they outlive it: the engine
  // holds a pointer to the first and the log sink a reference to the second.
  DurablePrefs prefs;
  // No type has the number -1, so the test also fails if the start line is never logged.
  int savedTypeAtStart = -1;
  GameHarness h;
  h.engine.SetPrefs(&prefs);
  // Type 0 starts from 1, 1 from 2 and 2 from 0, so a stale value can never pass for the new
  // choice.
  prefs.SetInt("GAME_TYPE", (c.type + 1) % 3);  // another type, from an earlier run
  prefs.Save();
  // The puzzle writes its level's words to the log as it starts; by then the choice is saved.
  h.engine.log().AddSink([&](engine::LogLevel, const std::string& line) {
    // Reads the saved copy instead of GetInt, so a choice that was set but not yet saved when the
    // puzzle starts is caught.
    if (line == c.startLine) savedTypeAtStart = prefs.Saved()["GAME_TYPE"];
  });

  h.StartAtTitle();
  ASSERT_EQ(h.engine.activeSceneName(), "TitleScene");
  h.headless.Tap("btnPlay");
  EXPECT_EQ(h.Clicks(), 1);
  ASSERT_EQ(h.engine.activeSceneName(), "HomeScene");
  EXPECT_EQ(prefs.GetInt("GAME_TYPE"), (c.type + 1) % 3);  // the home screen writes nothing
  h.headless.Tap(c.button);
  EXPECT_EQ(h.Clicks(), 2);
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_EQ(savedTypeAtStart, c.type);
  EXPECT_EQ(h.TextAt("HUD/txtGType"), c.caption);
  EXPECT_EQ(h.TextAt("txtSliding"), c.prompt);
}

// The homophone total comes from maxLevels, which is why caption is a std::string while the other
// texts are plain literals. Button names double as test names, so they must stay unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Play, PlayScreensHome,
                         ::testing::Values(TypeCase{"btnAnto", 0, "ANTONYMS-LEVEL 1/344",
                                                    "Find the ANTONYM of 'BAD'", "bad - good"},
                                           TypeCase{"btnHomo", 1,
                                                    "HOMOPHONES-LEVEL 1/" +
                                                        std::to_string(game::Common::maxLevels[1]),
                                                    "Find the HOMOPHONE of 'TWO'", "two - too"},
                                           TypeCase{"btnSyno", 2, "SYNONYMS-LEVEL 1/301",
                                                    "Find the SYNONYM of 'LAST'", "last - final"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(PlayScreens, DoneTypeCanStillBeChosenAndStartsItsLastLevelAgain) {
  GameHarness h;
  h.prefs.SetInt("DONE_ALL_1", 1);
  // Level numbers are stored from zero and shown from one: index 2 appears as LEVEL 3. The key's
  // last digit is the type, here 1 for homophones.
  h.prefs.SetInt("CURRENT_LEVEL_1", 2);
  h.StartAtTitle();
  h.headless.Tap("btnPlay");
  h.headless.Tap("btnHomo");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_EQ(h.TextAt("HUD/txtGType"),
            "HOMOPHONES-LEVEL 3/" + std::to_string(game::Common::maxLevels[1]));
}

// The expected size is the height divided by 200, whatever the width: 1920 gives 9.6 for both 1080
// and 720 wide, and 1334 gives 6.67.
struct CameraCase {
  int width;
  int height;
  float size;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class PlayScreensCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(PlayScreensCamera, EveryScreenFitsTheCameraToTheScreenHeight) {
  const CameraCase& c = GetParam();
  testing_support::HarnessOptions options;
  options.width = c.width;
  options.height = c.height;
  GameHarness h(options);
  h.StartAtTitle();
  EXPECT_FLOAT_EQ(h.engine.camera().orthographicSize, c.size);
  // Spoils the size before each move, so the next screen passes only if it sets the camera itself
  // and does not inherit a right value.
  h.engine.camera().orthographicSize = 1;
  h.headless.Tap("btnPlay");
  EXPECT_FLOAT_EQ(h.engine.camera().orthographicSize, c.size);
  h.engine.camera().orthographicSize = 1;
  h.headless.Tap("btnAnto");
  EXPECT_FLOAT_EQ(h.engine.camera().orthographicSize, c.size);
}

INSTANTIATE_TEST_SUITE_P(Play, PlayScreensCamera,
                         ::testing::Values(CameraCase{1080, 1920, 9.6f},
                                           CameraCase{720, 1920, 9.6f}, CameraCase{720, 1280, 6.4f},
                                           CameraCase{750, 1334, 6.67f}),
                         test_support::PrintedName());

// The level-complete panel after solving level index 1 of antonyms.
class PlayScreensSuccess : public ::testing::Test {
 protected:
  void SetUp() override {
    h.prefs.SetInt("GAME_TYPE", 0);
    h.prefs.SetInt("CURRENT_LEVEL_0", 1);
    h.Load("GameScene");
    SolveAlongPath(h);
  }
  GameHarness h;
};

TEST_F(PlayScreensSuccess, RateOpensTheStorePageAndLeavesThePanelThenNextGoesOn) {
  // Taken after the solve, which has already stored the advance to index 2. Next therefore shows
  // LEVEL 3 although the preferences stay equal to this snapshot.
  const auto saved = h.prefs.All();
  const int clicks = h.Clicks();
  h.headless.Tap("canvasSuccess/panel/btnRate");
  EXPECT_EQ(h.Clicks(), clicks + 1);
  // Asserted before the first element is read, since indexing an empty list would be undefined.
  ASSERT_EQ(h.urls.opened().size(), 1u);
  EXPECT_EQ(h.urls.opened()[0], game::ServicesOf(h.engine).config.storeUrl);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_EQ(h.prefs.All(), saved);

  h.headless.Tap("canvasSuccess/panel/btnNext");
  EXPECT_EQ(h.Clicks(), clicks + 2);
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_EQ(h.TextAt("HUD/txtGType"), "ANTONYMS-LEVEL 3/344");
  EXPECT_EQ(h.TextAt("txtSliding"), "Find the ANTONYM of 'UP'");
  EXPECT_FALSE(h.Shown("canvasSuccess"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(h.prefs.All(), saved);
}

TEST_F(PlayScreensSuccess, HomeLeadsHomeWithoutWritingAnything) {
  const auto saved = h.prefs.All();
  const int clicks = h.Clicks();
  h.headless.Tap("canvasSuccess/panel/btnHome");
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_EQ(h.engine.activeSceneName(), "HomeScene");
  EXPECT_EQ(h.prefs.All(), saved);
}

TEST_F(PlayScreensSuccess, TwoQuickRatesGiveTwoFullVolumeClicks) {
  const int64_t before = h.audio.total();
  h.headless.Tap("canvasSuccess/panel/btnRate");
  h.headless.Tap("canvasSuccess/panel/btnRate");
  ASSERT_EQ(h.audio.total(), before + 2);
  const auto& recent = h.audio.recent();
  // Guards the unsigned size() - 2 below, which would wrap round with fewer than two entries. Only
  // the last two are examined because solving the level made sounds of its own.
  ASSERT_GE(recent.size(), 2u);
  for (size_t i = recent.size() - 2; i < recent.size(); ++i) {
    EXPECT_EQ(recent[i].clip, "click");
    EXPECT_FLOAT_EQ(recent[i].volume, 1.0f);
  }
  EXPECT_EQ(h.urls.opened().size(), 2u);
}

TEST_F(PlayScreensSuccess, PanelShowsItsTextsUnchanged) {
  auto* panel = h.engine.Find("canvasSuccess", false).at(0)->GetComponent<game::Success>();
  // The outer spaces, the tab and the mixed case would each expose trimming or a change of case on
  // the way to the labels.
  panel->ShowCanvas("  mixed Case ", "bad vs. GOOD\t. ");
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtGType"), "  mixed Case ");
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtConent"), "bad vs. GOOD\t. ");
}

TEST(PlayScreensSound, OneSoundPlayerSurvivesEveryScene) {
  GameHarness h;
  h.StartAtTitle();
  ASSERT_TRUE(AudioPlay::Inst);
  // Kept only to compare addresses later; it is never dereferenced.
  const AudioPlay* first = AudioPlay::Inst.get();
  h.headless.Tap("btnPlay");
  h.headless.Tap("btnAnto");
  // A fresh run starts on the first level, whose definition dialog covers the board and has to be
  // closed before the settings button is used.
  h.headless.Tap("canvasRequests/panel/btnOK");
  h.headless.Tap("HUD/btnSettings");
  h.headless.Tap("canvasSettings/panel/btnReset");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_EQ(AudioPlay::Inst.get(), first);
  // The one player lives in the persistent scene. Screens bring a copy of their own, so a second
  // player here, or one left in the active scene, would mean that a duplicate was kept.
  EXPECT_EQ(CountAudioPlayers(h.engine.persistentScene().roots), 1);
  EXPECT_EQ(CountAudioPlayers(h.engine.activeScene()->roots), 0);
  // The survivor still has its source and plays.
  const int clicks = h.Clicks();
  // This OK answers the restart question that btnReset raised, so the click is heard from the same
  // player while the level is being restarted.
  h.headless.Tap("canvasRequests/panel/btnOK");
  EXPECT_EQ(h.Clicks(), clicks + 1);
}

TEST(PlayScreensSound, EmptyClickClipIsSilentAndButtonsStillWork) {
  GameHarness h;
  h.StartAtTitle();
  AudioPlay::Inst->clickClip.clear();
  h.headless.Tap("btnPlay");
  ASSERT_EQ(h.engine.activeSceneName(), "HomeScene");
  h.headless.Tap("btnHomo");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_EQ(h.prefs.GetInt("GAME_TYPE"), 1);
  h.headless.Tap("canvasRequests/panel/btnClose");
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  // Covers the whole run: four button presses, no recorded play.
  EXPECT_EQ(h.audio.total(), 0);
}

TEST(PlayScreensSound, OtherClipsPlayOnlyWhenAsked) {
  GameHarness h;
  h.StartAtTitle();
  AudioPlay::Inst->PlayCellTouchSound();
  AudioPlay::Inst->PlayTxtTouchSound();
  // The third call has no clip to play, so three calls leave a total of 2.
  AudioPlay::Inst->txtTouchClip.clear();
  AudioPlay::Inst->PlayTxtTouchSound();
  ASSERT_EQ(h.audio.total(), 2);
  EXPECT_EQ(h.audio.recent()[0].clip, "cell_touch");
  EXPECT_EQ(h.audio.recent()[1].clip, "txt_touch");
  // Dragging on the board plays nothing; only the release of a wrong word sounds.
  h.headless.Tap("btnPlay");
  h.headless.Tap("btnAnto");
  h.headless.Tap("canvasRequests/panel/btnOK");
  // Counted after the taps above, because each button press makes a click of its own.
  const int64_t before = h.audio.total();
  const auto path = GameScene::Inst->AnswerPath();
  // Two cells of the four-letter answer GOOD can only spell a wrong word, so the release is
  // certain to be judged wrong.
  h.headless.Press(game::CellName(path[0].row, path[0].col));
  h.headless.Enter(game::CellName(path[1].row, path[1].col));
  EXPECT_EQ(h.audio.total(), before);
  h.headless.Release();
  ASSERT_EQ(h.audio.total(), before + 1);
  EXPECT_EQ(h.audio.recent().back().clip, "wrong");
}

TEST(PlayScreensSound, WithoutASoundPlayerButtonsStillWork) {
  GameHarness h;
  h.StartAtTitle();
  h.engine.Destroy(AudioPlay::Inst->object());
  // Flush runs before the check so that the destroyed player is really gone and Inst has become
  // empty.
  h.engine.Flush();
  ASSERT_FALSE(AudioPlay::Inst);
  // Called directly with no player present: it must return quietly and add nothing to the click
  // count.
  game::Common::ClickSound();
  h.headless.Tap("btnPlay");
  ASSERT_EQ(h.engine.activeSceneName(), "HomeScene");
  // The home screen's own copy takes over.
  EXPECT_TRUE(AudioPlay::Inst);
  h.headless.Tap("btnSyno");
  EXPECT_EQ(h.engine.activeSceneName(), "GameScene");
  // Only the btnSyno press is heard. The direct call and btnPlay both came while there was no
  // player.
  EXPECT_EQ(h.Clicks(), 1);
}

// The rate buttons open the page that the configuration the game provided names.
TEST(PlayStorePage, RateOpensTheConfiguredPage) {
  // A bare engine without the harness, so the opener and the services are supplied by hand. Rate
  // takes no arguments and has to reach both through the engine.
  engine::Engine engine;
  engine::RecordingUrlOpener urls;
  engine.SetUrlOpener(&urls);
  game::GameServices services;
  services.config.storeUrl = "https://play.google.com/store/apps/details?id=example.lexitrail";
  engine.Provide(&services);
  game::Common::Rate();
  EXPECT_EQ(urls.opened(), std::vector<std::string>{services.config.storeUrl});
  // urls and services were declared after the engine and are destroyed before it, so the engine
  // must let go of both pointers first.
  engine.Provide<game::GameServices>(nullptr);
  engine.SetUrlOpener(nullptr);
}

}  // namespace
