// Key routing: a key goes to the active key handlers from the topmost object down until one
// takes it. (What keeps keys off the scene under an ad is the game session's: see
// frontend_game_session_test.cpp.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "support/engine_fixtures.h"

namespace {

using engine::Key;
using ::testing::ElementsAre;

std::vector<std::string>& Seen() {
  static std::vector<std::string> seen;
  return seen;
}

// Records the keys it is offered as "object.key"; takes them when `takes` is set.
class KeyProbe : public engine::ComponentOf<KeyProbe>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "KeyProbe";
  void Bind(engine::FieldBinder& b) override {
    b.Field("takes", takes);
    b.Field("loads", loads);
  }
  bool OnKeyDown(Key key) override {
    Seen().push_back(object().name() + "." + engine::KeyName(key));
    if (!loads.empty()) engine::Engine::Current().LoadScene(loads);
    return takes;
  }
  bool takes = false;
  std::string loads;  // a scene to change to when a key arrives
};

class EngineKeys : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    Seen().clear();
    engine.registry().Add<KeyProbe>("KeyProbe");
    WriteScene("keys", R"({"objects": [
      {"name": "back", "components": [{"type": "KeyProbe"}]},
      {"name": "middle", "components": [{"type": "KeyProbe", "takes": true}]},
      {"name": "front", "components": [{"type": "KeyProbe"}]},
      {"name": "hidden", "active": false, "components": [{"type": "KeyProbe", "takes": true}]},
      {"name": "btn", "rect": {"size": [200, 200]}, "components": [{"type": "Probe"}]}
    ]})");
    WriteScene(
        "other",
        R"({"objects": [{"name": "next", "components": [{"type": "KeyProbe"}, {"type": "Probe"}]}]})");
    engine.LoadSceneNow("keys");
    engine_test::Events().clear();
  }
};

TEST_F(EngineKeys, TopmostHandlerFirstUntilOneTakesIt) {
  EXPECT_TRUE(engine.KeyDown(Key::Space));
  // "front" declines, "middle" takes it, so "back" and the hidden one never see it.
  EXPECT_THAT(Seen(), ElementsAre("front.space", "middle.space"));
}

TEST_F(EngineKeys, HandlerThatChangesTheSceneLetsTheOldSceneGo) {
  auto& front = engine_test::EngineTest::Comp<KeyProbe>("front");
  front.loads = "other";
  // A scene-bound controller of the next scene must find the old one gone.
  std::weak_ptr<engine::Component> old = engine.Find("front").at(0)->components().at(0);
  bool gone_at_awake = false;
  On("next.Awake", [&](engine_test::Probe&) { gone_at_awake = old.expired(); });
  engine.KeyDown(Key::Enter);
  EXPECT_EQ(engine.activeSceneName(), "other");
  EXPECT_TRUE(gone_at_awake);
  engine.KeyDown(Key::Up);
  EXPECT_THAT(Seen(), ElementsAre("front.enter", "middle.enter", "next.up"));
}

TEST(EngineKeyNames, EveryKeyHasANameThatReadsBack) {
  for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::Enter, Key::Escape,
                  Key::Backspace})
    EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key);
  EXPECT_EQ(engine::KeyFromName("Enter"), std::nullopt);  // names are lower case
  EXPECT_EQ(engine::KeyFromName("tab"), std::nullopt);
  EXPECT_EQ(engine::KeyNames(), "up, down, left, right, space, enter, escape, backspace");
}

}  // namespace
