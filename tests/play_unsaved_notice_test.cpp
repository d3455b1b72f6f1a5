// While saves fail the player is told so on screen, in plain words, and may play on; the notice
// goes once a save works again.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/prefs.h"
#include "game/progress/progress.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/screens/store_page.h"
#include "game/state/state_json.h"
#include "support/game_harness.h"

namespace {

using testing_support::GameHarness;

// A store whose saves fail while `full` is set, the way SQLite says a full disk.
class FillingPrefs final : public engine::PrefsStore {
 public:
  std::string SaveError() const override { return full ? error : std::string(); }
  bool full = false;
  std::string error =
      "preferences store \"p.db\": could not save 2 values: database or disk is full";

 protected:
  bool Commit() override { return !full; }
};

nlohmann::json State(GameHarness& h) {
  return game::StateJson(h.engine, h.game->ads(), h.game->inputGuard(), h.Clicks());
}

class UnsavedNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    h.StartAtTitle();
    h.headless.RunFor(1.0);
    store.SetInt("GAME_TYPE", 0);
    store.SetInt("CURRENT_LEVEL_0", 1);
    store.SetInt("TOTAL_COIN", 500);
    h.engine.SetPrefs(&store);
    h.Load("GameScene");
    h.headless.RunFor(0.5);
  }
  void TearDown() override { h.engine.SetPrefs(&h.prefs); }

  GameHarness h;
  FillingPrefs store;
};

TEST_F(UnsavedNotice, StaysWhileSavesFailAndGoesWhenOneWorks) {
  const std::string notice =
      "PROGRESS IS NOT BEING SAVED: THE DISK IS FULL. YOU CAN PLAY ON; IT IS SAVED AS SOON AS IT "
      "CAN BE.";
  EXPECT_TRUE(State(h)["notice"].is_null());
  store.full = true;
  h.DragAlong(game::GameScene::Inst->AnswerPath());  // the level and its pay, saved together
  h.headless.RunFor(3.0);                            // past the level-complete panel
  EXPECT_EQ(State(h)["notice"], notice);
  // It stays however long the player plays on, not a few seconds like a short notice.
  h.headless.RunFor(30);
  EXPECT_EQ(State(h)["notice"], notice);
  // It covers no button: the level-complete panel's buttons beneath it still take a tap.
  EXPECT_EQ(State(h)["buttons"], nlohmann::json::array({"btnNext", "btnHome", "btnRate"}));
  EXPECT_EQ(store.GetInt("CURRENT_LEVEL_0"), 2);  // kept, pending, for the next save

  // A short notice meanwhile comes and goes, and the lasting one is back after it.
  game::GameFace::Inst->ShowNotice(game::StorePage::kNoBrowserNotice);
  EXPECT_EQ(State(h)["notice"], game::StorePage::kNoBrowserNotice);
  h.headless.RunFor(game::GameFace::kNoticeSeconds + 0.1);
  EXPECT_EQ(State(h)["notice"], notice);

  // A puzzle screen loaded while saves still fail says so from the start.
  h.Load("GameScene");
  h.headless.RunFor(0.5);
  EXPECT_EQ(State(h)["notice"], notice);

  store.full = false;
  game::Progress::AddCoins(0);
  EXPECT_TRUE(State(h)["notice"].is_null());
}

// What the frontend told the player its own way (the page, when the browser blocks storage from
// the start) is not said again under the board; another cause is.
TEST_F(UnsavedNotice, IsNotShownForAProblemThePlayerWasToldOfAlready) {
  game::SaveStatus* status = h.engine.Provided<game::SaveStatus>();
  ASSERT_NE(status, nullptr);
  store.error = "this browser blocks this site's storage";
  status->Told(game::SaveProblemWords(store.error));
  store.full = true;
  game::Progress::AddCoins(5);
  h.headless.RunFor(0.1);
  EXPECT_TRUE(State(h)["notice"].is_null());
  h.Load("GameScene");
  h.headless.RunFor(0.5);
  EXPECT_TRUE(State(h)["notice"].is_null());

  store.error = "database or disk is full";
  game::Progress::AddCoins(5);
  EXPECT_EQ(State(h)["notice"],
            "PROGRESS IS NOT BEING SAVED: THE DISK IS FULL. YOU CAN PLAY ON; IT IS SAVED AS SOON "
            "AS IT CAN BE.");
}

TEST(UnsavedNoticeWords, SayWhyInThePlayersWords) {
  struct Case {
    const char* error;
    const char* words;
  };
  const Case cases[] = {
      {"could not save 1 value: database or disk is full", "THE DISK IS FULL"},
      {"could not save 1 value: File too large", "THE DISK IS FULL"},
      {"could not save 1 value: attempt to write a readonly database",
       "THE SAVE FILE CANNOT BE WRITTEN TO"},
      {"the browser refused to store it", "THE BROWSER REFUSED TO STORE IT"},
      {"this browser blocks this site's storage", "THIS BROWSER BLOCKS THIS SITE'S STORAGE"},
      {"this browser's storage for this site is full",
       "THIS BROWSER'S STORAGE FOR THIS SITE IS FULL"},
      {"the game was saved from another tab", "THE GAME WAS SAVED FROM ANOTHER TAB"},
      {"could not save 1 value: disk I/O error", "THE SAVE FILE CANNOT BE WRITTEN"},
      {"", "THE SAVE FILE CANNOT BE WRITTEN"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::SaveProblemWords(c.error), c.words) << c.error;
}

}  // namespace
