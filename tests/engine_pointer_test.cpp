// Pointer routing in screen pixels: which target a press reaches, enters while the pointer
// moves, the one release to the press target, clicks, hidden targets and circular cells.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_fixtures.h"

namespace {

using engine::Button;
using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine_test::Events;
using engine_test::EventsOf;
using engine_test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Points on the 750 x 1334 screen of pointer.json.
constexpr Vec2 kHighOverLow{400, 700};  // inside both; "high" comes later in draw order
constexpr Vec2 kLowOnly{300, 600};
constexpr Vec2 kBackOnly{50, 50};
constexpr Vec2 kOffScreen{-10, -10};
constexpr Vec2 kButtonA{175, 267};
constexpr Vec2 kButtonB{575, 267};

class EnginePointer : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    engine.LoadSceneNow("pointer");
    Comp<Button>("btnA").AddListener([this] { ++clicksA; });
    Comp<Button>("btnB").AddListener([this] { ++clicksB; });
    Events().clear();
  }
  Object& Hidden(std::string_view path) { return *engine.Find(path, false).at(0); }
  std::vector<std::string> Ups() { return Matching(".Up"); }
  std::vector<std::string> Downs() { return Matching(".Down"); }
  std::vector<std::string> Enters() { return Matching(".Enter"); }
  std::vector<std::string> Matching(const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : Events())
      if (e.size() >= suffix.size() &&
          e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(e);
    return out;
  }
  int clicksA = 0, clicksB = 0;
};

TEST_F(EnginePointer, PressGoesToTheTopmostTargetUnderThePointer) {
  struct Case {
    Vec2 at;
    const char* target;
  };
  for (const Case& c : {Case{kHighOverLow, "high"}, Case{kLowOnly, "low"}, Case{kBackOnly, "back"},
                        Case{{749, 1333}, "back"}}) {
    SCOPED_TRACE(c.target);
    Events().clear();
    EXPECT_EQ(engine.PointerTargetAt(c.at), &Obj(c.target));
    engine.PointerDown(c.at);
    EXPECT_THAT(Downs(), ElementsAre(std::string(c.target) + ".Down"));
    engine.PointerUp(c.at);
    EXPECT_THAT(Ups(), ElementsAre(std::string(c.target) + ".Up"));
  }
  EXPECT_EQ(engine.PointerTargetAt(kOffScreen), nullptr);
}

TEST_F(EnginePointer, RaycastImageBlocksEverythingBelowIt) {
  Hidden("modal").SetActive(true);
  EXPECT_EQ(engine.PointerTargetAt(kHighOverLow), &Obj("modal"));
  for (Vec2 p : {kHighOverLow, kLowOnly, kButtonA}) {
    engine.PointerMove(p);
    engine.PointerDown(p);
    engine.PointerUp(p);
  }
  EXPECT_THAT(Events(), IsEmpty());
  EXPECT_EQ(clicksA, 0);

  // A plain image (no raycastTarget) is no target at all.
  Obj("modal").GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(engine.PointerTargetAt(kHighOverLow), &Obj("high"));
}

TEST_F(EnginePointer, MovingIntoATargetSendsOneEnterPressedOrNot) {
  engine.PointerMove(kBackOnly);
  engine.PointerMove({60, 60});
  engine.PointerMove(kLowOnly);
  engine.PointerMove({301, 601});
  engine.PointerMove(kHighOverLow);
  engine.PointerMove(kLowOnly);
  EXPECT_THAT(Events(), ElementsAre("back.Enter", "low.Enter", "high.Enter", "low.Enter"));

  Events().clear();
  engine.PointerDown(kLowOnly);  // already over low: no second enter
  engine.PointerMove(kHighOverLow);
  engine.PointerMove({410, 710});
  engine.PointerMove(kLowOnly);
  engine.PointerUp(kLowOnly);
  EXPECT_THAT(Events(), ElementsAre("low.Down", "high.Enter", "low.Enter", "low.Up"));
}

// A drag's steps in a row keep the targets' places from step to step; what an enter changes
// (a cover shown, a target moved or destroyed) is seen by the very next step.
TEST_F(EnginePointer, DragStepsInARowSeeWhatAnEnterChanged) {
  struct Case {
    const char* name;
    const char* on;  // the event that changes the scene
    std::function<void()> change;
    std::vector<std::string> enters;
  };
  const std::vector<Case> cases = {
      {"a cover shown",
       "low.Enter",
       [this] { Hidden("modal").SetActive(true); },
       {"back.Enter", "low.Enter"}},
      {"the target above moved away",
       "low.Enter",
       [this] {
         Obj("high").layout.pos = {-300, 500};
       },
       {"back.Enter", "low.Enter"}},
      {"the target below destroyed",
       "back.Enter",
       [this] { engine.Destroy(Obj("low")); },
       {"back.Enter", "high.Enter", "back.Enter"}},
      {"nothing changed", "", nullptr, {"back.Enter", "low.Enter", "high.Enter", "low.Enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadSceneNow("pointer");
    Probe::Reactions().clear();
    bool changed = false;  // once: the reaction may be copied before each call
    if (c.change)
      Probe::Reactions()[c.on] = [&](Probe&) {
        if (!std::exchange(changed, true)) c.change();
      };
    Events().clear();
    {
      const engine::Engine::PointerSteps in_a_row(engine);
      for (Vec2 p : {kBackOnly, kLowOnly, kHighOverLow, kLowOnly}) engine.PointerMove(p);
    }
    EXPECT_EQ(Enters(), c.enters);
  }
}

TEST_F(EnginePointer, PressFromNowhereSendsTheEnterFirst) {
  engine.PointerDown(kLowOnly);
  EXPECT_THAT(Events(), ElementsAre("low.Enter", "low.Down"));
}

TEST_F(EnginePointer, ReleaseGoesOnceToThePressTargetWhereverThePointerIs) {
  for (Vec2 release : {kLowOnly, kHighOverLow, kBackOnly, kButtonB, kOffScreen}) {
    SCOPED_TRACE(testing::Message() << release.x << "," << release.y);
    Events().clear();
    engine.PointerDown(kLowOnly);
    EXPECT_TRUE(engine.pointerPressed());
    engine.PointerMove(release);
    engine.PointerUp(release);
    engine.PointerUp(release);  // a stray second release reaches nobody
    EXPECT_THAT(Ups(), ElementsAre("low.Up"));
    EXPECT_FALSE(engine.pointerPressed());
  }
  EXPECT_EQ(clicksB, 0);
}

// A second press while the first is held (a second finger, a script) ends the first where it
// began, without a click, before it goes where it lands.
TEST_F(EnginePointer, PressWhileAnotherIsHeldEndsTheHeldOneFirst) {
  engine.PointerDown(kLowOnly);
  engine.PointerDown(kBackOnly);
  EXPECT_THAT(Events(), ElementsAre("low.Enter", "low.Down", "low.Up", "back.Enter", "back.Down"));
  engine.PointerUp(kBackOnly);
  EXPECT_THAT(Ups(), ElementsAre("low.Up", "back.Up"));
  EXPECT_FALSE(engine.pointerPressed());

  engine.PointerDown(kButtonA);
  engine.PointerDown(kButtonA);
  engine.PointerUp(kButtonA);
  EXPECT_EQ(clicksA, 1) << "only the press that was released clicks";
}

TEST_F(EnginePointer, ClickNeedsPressAndReleaseOnTheSameButton) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
    int a, b;
  };
  const std::vector<Case> cases = {
      {"same button", {kButtonA}, 1, 0},
      {"to the other button", {kButtonA, kButtonB}, 0, 0},
      {"from the other button", {kButtonB, kButtonA}, 0, 0},
      {"off every target", {kButtonA, kOffScreen}, 0, 0},
      {"away and back", {kButtonA, kLowOnly, kButtonA}, 1, 0},
      {"pressed elsewhere", {kLowOnly, kButtonA}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicksA = clicksB = 0;
    engine.PointerDown(c.path.front());
    for (Vec2 p : c.path) engine.PointerMove(p);
    engine.PointerUp(c.path.back());
    EXPECT_EQ(clicksA, c.a);
    EXPECT_EQ(clicksB, c.b);
  }
  clicksA = 0;
  Comp<Button>("btnA").interactable = false;
  engine.PointerDown(kButtonA);
  engine.PointerUp(kButtonA);
  EXPECT_EQ(clicksA, 0);
}

TEST_F(EnginePointer, ListenersRunInTheOrderTheyWereAdded) {
  Button& a = Comp<Button>("btnA");
  std::vector<int> order;
  for (int i = 1; i <= 3; ++i) a.AddListener([&order, i] { order.push_back(i); });
  // One added during a click runs from the next click on.
  a.AddListener([&] {
    if (order.size() == 3) a.AddListener([&order] { order.push_back(5); });
  });
  headless.Tap("btnA");
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
  order.clear();
  headless.Tap("btnA");
  EXPECT_THAT(order, ElementsAre(1, 2, 3, 5));
  EXPECT_EQ(clicksA, 2) << "the listener added in SetUp ran first both times";
}

TEST_F(EnginePointer, HiddenObjectsGetNothing) {
  // ghost covers the screen and inner sits in the middle, both hidden and on top.
  Obj("low").SetActive(false);
  engine.PointerMove(kLowOnly);
  engine.PointerDown(kLowOnly);
  engine.PointerUp(kLowOnly);
  EXPECT_THAT(Events(), ElementsAre("back.Enter", "back.Down", "back.Up"));

  Events().clear();
  Obj("back").SetActive(false);
  engine.PointerMove({60, 60});
  engine.PointerDown({60, 60});
  engine.PointerUp({60, 60});
  EXPECT_THAT(Events(), IsEmpty());

  // Showing ghost makes it and its child targets again.
  Hidden("ghost").SetActive(true);
  Events().clear();
  engine.PointerDown(kHighOverLow);
  EXPECT_THAT(Downs(), ElementsAre("inner.Down"));
}

TEST_F(EnginePointer, PressTargetHiddenBeforeTheReleaseGetsNoRelease) {
  engine.PointerDown(kLowOnly);
  Obj("low").SetActive(false);
  engine.PointerUp(kLowOnly);
  EXPECT_THAT(Ups(), IsEmpty());
  EXPECT_FALSE(engine.pointerPressed());

  // A button hidden while pressed is not clicked either.
  engine.PointerDown(kButtonA);
  Obj("btnA").SetActive(false);
  engine.PointerUp(kButtonA);
  EXPECT_EQ(clicksA, 0);
}

TEST_F(EnginePointer, PressTargetThatDestroysItselfIsSafe) {
  Handle<Object> low = Obj("low").handle();
  On("low.Down", [this](Probe& p) {
    engine.Destroy(p.object());
    p.Record("Down.end");
  });
  engine.PointerDown(kLowOnly);
  EXPECT_FALSE(low.alive());
  engine.PointerMove(kHighOverLow);
  engine.PointerUp(kHighOverLow);
  EXPECT_THAT(Events(),
              ElementsAre("low.Enter", "low.Down", "low.Down.end", "low.OnDestroy", "high.Enter"));
}

TEST_F(EnginePointer, HandlerMayAddComponentsToItsOwnObject) {
  // The handler list may grow under the router; it must not walk a moved vector.
  On("low.Down", [](Probe& p) {
    for (int i = 0; i < 64; ++i) p.object().AddComponent<engine::Text>();
  });
  On("low.Up", [](Probe& p) {
    for (int i = 0; i < 64; ++i) p.object().AddComponent<engine::Text>();
  });
  On("low.Enter", [](Probe& p) {
    for (int i = 0; i < 64; ++i) p.object().AddComponent<engine::Text>();
  });
  engine.PointerDown(kLowOnly);
  engine.PointerUp(kLowOnly);
  EXPECT_THAT(Events(), ElementsAre("low.Enter", "low.Down", "low.Up"));
}

TEST_F(EnginePointer, ClickThatLoadsASceneLetsLaterListenersRun) {
  Button& a = Comp<Button>("btnA");
  a.AddListener([this] { engine.LoadScene("lifecycle_next"); });
  a.AddListener([this] { ++clicksB; });  // runs after the load was asked for
  headless.Tap("btnA");
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(engine.activeSceneName(), "lifecycle_next");
}

// A 3 x 3 grid of cells with circular hit areas, touching each other.
class EnginePointerGrid : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    engine.LoadSceneNow("grid");
    Events().clear();
  }
  Vec2 Centre(int row, int col) {
    return Obj("btn_" + std::to_string(row) + "_" + std::to_string(col)).ScreenPosition();
  }
  // Presses at `from`, moves in 1-pixel steps to `to`, releases there; returns the enters.
  std::vector<std::string> Drag(Vec2 from, Vec2 to) {
    Events().clear();
    engine.PointerDown(from);
    const int steps =
        static_cast<int>(std::ceil(std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y))));
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      engine.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    engine.PointerUp(to);
    return EventsOf("btn_");
  }
};

TEST_F(EnginePointerGrid, DiagonalDragThroughCellCentresNeverEntersTheSideCells) {
  EXPECT_THAT(
      Drag(Centre(0, 0), Centre(2, 2)),
      ElementsAre("btn_0_0.Enter", "btn_0_0.Down", "btn_1_1.Enter", "btn_2_2.Enter", "btn_0_0.Up"));
  EXPECT_THAT(
      Drag(Centre(0, 2), Centre(2, 0)),
      ElementsAre("btn_0_2.Enter", "btn_0_2.Down", "btn_1_1.Enter", "btn_2_0.Enter", "btn_0_2.Up"));
  EXPECT_THAT(Drag(Centre(2, 1), Centre(1, 2)),
              ElementsAre("btn_2_1.Enter", "btn_2_1.Down", "btn_1_2.Enter", "btn_2_1.Up"));
}

TEST_F(EnginePointerGrid, SquareHitAreasWouldTouchASideCell) {
  // The same drag with whole-square hit areas crosses the corner that four cells share.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      Obj("btn_" + std::to_string(r) + "_" + std::to_string(c)).layout.hit =
          engine::Layout::Hit::Rect;
  const auto enters = Drag(Centre(0, 0), Centre(1, 1));
  EXPECT_GT(enters.size(), 4u) << ::testing::PrintToString(enters);
}

TEST_F(EnginePointerGrid, StraightDragEntersEveryCellOnTheWayInOrder) {
  EXPECT_THAT(
      Drag(Centre(1, 0), Centre(1, 2)),
      ElementsAre("btn_1_0.Enter", "btn_1_0.Down", "btn_1_1.Enter", "btn_1_2.Enter", "btn_1_0.Up"));
  EXPECT_THAT(
      Drag(Centre(2, 1), Centre(0, 1)),
      ElementsAre("btn_2_1.Enter", "btn_2_1.Down", "btn_1_1.Enter", "btn_0_1.Enter", "btn_2_1.Up"));
}

TEST_F(EnginePointerGrid, CornerOfACellOutsideItsCircleHitsNothing) {
  const engine::Rect cell = Obj("btn_0_0").ScreenRect();
  EXPECT_EQ(engine.PointerTargetAt({cell.x + 5, cell.y + cell.h - 5}), nullptr);
  EXPECT_EQ(engine.PointerTargetAt({cell.x + 50, cell.y + 5}), &Obj("btn_0_0"));
  EXPECT_EQ(engine.PointerTargetAt({cell.x + 5, cell.y + 50}), &Obj("btn_0_0"));
}

}  // namespace
