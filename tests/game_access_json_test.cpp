// The state for screen readers: every button a player can press, in words, with the panel it
// belongs to; the texts shown outside buttons; and where the game's keyboard focus is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/keys.h"
#include "game/state/access_json.h"
#include "support/game_harness.h"

namespace {

using nlohmann::json;
using testing_support::GameHarness;

json Access(GameHarness& h) {
  return game::AccessJson(h.engine, h.game->ads(), h.game->inputGuard(), h.Clicks());
}

json Control(const char* path, const char* label, json panel = nullptr) {
  return {{"path", path}, {"label", label}, {"panel", panel}};
}

// The texts of one panel (null: the screen's own), in order.
std::vector<std::string> TextsIn(const json& state, const json& panel) {
  std::vector<std::string> texts;
  for (const json& t : state["texts"])
    if (t["panel"] == panel) texts.push_back(t["text"]);
  return texts;
}

TEST(AccessJson, ScreensSayTheirButtonsAndTextsInWords) {
  GameHarness h;
  h.StartAtTitle();
  json s = Access(h);
  EXPECT_EQ(s["scene"], "TitleScene");  // the state dump's members are all there
  EXPECT_EQ(s["controls"], json::array({Control("btnPlay", "PLAY")}));
  EXPECT_THAT(TextsIn(s, nullptr),
              ::testing::ElementsAre("LEXITRAIL", "FOLLOW THE TRAIL, FIND THE WORD"));
  EXPECT_TRUE(s["keyFocus"].is_null());

  h.headless.Tap("btnPlay");
  s = Access(h);
  // The three types and the daily with its step to the day before (none after today's).
  ASSERT_EQ(s["controls"].size(), 5u);
  // A button that shows several texts says them all, in order.
  EXPECT_EQ(s["controls"][0]["path"], "btnAnto");
  EXPECT_THAT(s["controls"][0]["label"].get<std::string>(),
              ::testing::StartsWith("ANTONYMS, OPPOSITE MEANINGS"));
  EXPECT_EQ(TextsIn(s, nullptr).front(), "CHOOSE A GAME");
}

TEST(AccessJson, IconButtonsTakeTheirSceneLabelAndPanelsOwnTheirButtons) {
  GameHarness h;
  h.StartAtTitle();
  h.headless.Tap("btnPlay");
  h.headless.Tap("btnAnto");
  // The definition's dialog covers the board: only its own buttons are reachable.
  json s = Access(h);
  EXPECT_EQ(s["controls"], json::array({Control("btnOK", "OK", "canvasRequests"),
                                        Control("btnClose", "CLOSE", "canvasRequests")}));
  EXPECT_EQ(TextsIn(s, "canvasRequests").front(), "ANTONYM");

  h.headless.Tap("canvasRequests/panel/btnOK");
  s = Access(h);
  // The board's cells are buttons of the state dump, but not controls: the board says them.
  EXPECT_EQ(s["buttons"].size(), 27u);
  EXPECT_EQ(s["controls"],
            json::array({Control("btnSettings", "SETTINGS"), Control("btnHint", "HINT")}));
  EXPECT_THAT(TextsIn(s, nullptr), ::testing::Contains(s["sliding"].get<std::string>()));
  EXPECT_THAT(TextsIn(s, nullptr), ::testing::Contains(s["caption"].get<std::string>()));
}

TEST(AccessJson, KeyFocusIsTheButtonTheFocusMarkerIsOn) {
  GameHarness h;
  h.StartAtTitle();
  h.headless.Tap("btnPlay");
  EXPECT_TRUE(Access(h)["keyFocus"].is_null());
  h.engine.KeyDown(engine::Key::Down);  // the first arrow shows the focus on the first button
  EXPECT_EQ(Access(h)["keyFocus"], "btnAnto");
  h.engine.KeyDown(engine::Key::Down);
  EXPECT_EQ(Access(h)["keyFocus"], "btnHomo");

  // The settings panel's focus, over a board whose cursor is not a focus of buttons.
  h.headless.Tap("btnHomo");
  h.headless.Tap("canvasRequests/panel/btnOK");
  h.engine.KeyDown(engine::Key::Right);
  json s = Access(h);
  EXPECT_FALSE(s["keyCursor"].is_null());
  EXPECT_TRUE(s["keyFocus"].is_null());
  h.headless.Tap("btnSettings");
  h.engine.KeyDown(engine::Key::Down);
  s = Access(h);
  EXPECT_EQ(s["keyFocus"], "btnMoreCoin");
  EXPECT_EQ(TextsIn(s, "canvasSettings").front(), "SETTINGS");
  EXPECT_THAT(s["controls"], ::testing::Contains(Control("btnClose", "CLOSE", "canvasSettings")));
}

}  // namespace
