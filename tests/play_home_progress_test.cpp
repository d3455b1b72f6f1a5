// The home screen shows under each game type how far the player is in it.
#include <gtest/gtest.h>

#include <string>

#include "game/common.h"
#include "support/game_harness.h"

namespace {

using testing_support::GameHarness;

TEST(PlayHomeProgress, EachTypeShowsItsNextLevelOrAllDone) {
  GameHarness h;
  h.prefs.SetInt("CURRENT_LEVEL_0", 11);
  h.prefs.SetInt("CURRENT_LEVEL_2", 300);
  h.prefs.SetInt("DONE_ALL_2", 1);
  // The saved game type is another one: each line reads its own type's keys.
  h.prefs.SetInt("GAME_TYPE", 1);
  h.Load("HomeScene");
  EXPECT_EQ(h.TextAt("btnAnto/txtAntoProgress"), "LEVEL 12 / 344");
  EXPECT_EQ(h.TextAt("btnHomo/txtHomoProgress"),
            "LEVEL 1 / " + std::to_string(game::Common::maxLevels[1]));
  EXPECT_EQ(h.TextAt("btnSyno/txtSynoProgress"), "ALL DONE");
  // Reading them wrote nothing.
  EXPECT_EQ(h.prefs.All().size(), 4u);
}

TEST(PlayHomeProgress, ProgressTextForEveryKindOfSavedLevel) {
  struct Case {
    int type;
    int level;  // -2: no key saved
    int doneAll;
    std::string text;
  };
  const int32_t homophones = game::Common::maxLevels[1];
  const std::string lastHomophone =
      "LEVEL " + std::to_string(homophones) + " / " + std::to_string(homophones);
  const Case cases[] = {
      {0, -2, 0, "LEVEL 1 / 344"},            // a fresh install
      {1, homophones - 1, 0, lastHomophone},  // the last level, not yet solved
      // A level saved when the list was longer (465 homophones) is the last one now: the player
      // goes on from the end, not from the start.
      {1, 464, 0, lastHomophone},
      {2, 5, 1, "ALL DONE"},            // the flag wins over the counter
      {0, 9999, 0, "LEVEL 344 / 344"},  // an edited store still reads as a place in the list
      {0, -7, 0, "LEVEL 1 / 344"},
      {3, 0, 0, ""},  // no such type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameHarness h;
    h.StartAtTitle();
    if (c.level != -2) h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(c.type), c.level);
    if (c.doneAll) h.prefs.SetInt("DONE_ALL_" + std::to_string(c.type), 1);
    EXPECT_EQ(game::Common::ProgressText(c.type), c.text);
  }
}

TEST(PlayHomeProgress, SolvingTheLastLevelShowsAllDoneBackHome) {
  GameHarness h;
  h.prefs.SetInt("GAME_TYPE", 1);
  const int32_t homophones = game::Common::maxLevels[1];
  h.prefs.SetInt("CURRENT_LEVEL_1", homophones - 1);
  h.Load("HomeScene");
  EXPECT_EQ(h.TextAt("btnHomo/txtHomoProgress"),
            "LEVEL " + std::to_string(homophones) + " / " + std::to_string(homophones));
  h.prefs.SetInt("DONE_ALL_1", 1);
  h.Load("HomeScene");
  EXPECT_EQ(h.TextAt("btnHomo/txtHomoProgress"), "ALL DONE");
}

}  // namespace
