// Timed routines on the virtual clock: when they run, in which order, and that they end with
// the component that started them; frame hooks and the headless frame driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"
#include "support/param_name.h"

namespace {

using engine_test::Events;
using engine_test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EngineRoutines : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    engine.LoadSceneNow("lifecycle");
    Events().clear();
  }
  Probe& P(std::string_view path) { return Comp<Probe>(path); }
  // Starts a routine on the probe that records "<label>.<what>" when it runs.
  void After(Probe& p, float seconds, const std::string& what) {
    p.StartRoutine({seconds, [&p, what] { p.Record(what); }});
  }
};

struct WaitCase {
  float seconds;
  int64_t dueMicros;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.seconds << " s";
}

class EngineRoutineWaits : public EngineRoutines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(EngineRoutineWaits, RunsExactlyWhenTheWaitIsOverNotAFrameEarly) {
  const WaitCase c = GetParam();
  engine.Frame(12345);  // start from a clock that is not zero
  const int64_t start = engine.nowMicros();
  After(P("B"), c.seconds, "Done");
  EXPECT_EQ(engine.nextRoutineDueMicros(), start + c.dueMicros);
  engine.Frame(c.dueMicros - 1);
  EXPECT_THAT(Events(), IsEmpty()) << "one microsecond early";
  engine.Frame(1);
  EXPECT_THAT(Events(), ElementsAre("B.Done"));
  EXPECT_EQ(engine.pendingRoutineCount(), 0);
  EXPECT_EQ(engine.nextRoutineDueMicros(), -1);
}

// The waits the game uses, and one that float rounding would push off by a microsecond.
INSTANTIATE_TEST_SUITE_P(Engine, EngineRoutineWaits,
                         ::testing::Values(WaitCase{0.1f, 100000}, WaitCase{0.4f, 400000},
                                           WaitCase{2.5f, 2500000}, WaitCase{4.0f, 4000000},
                                           WaitCase{0.3f, 300000}, WaitCase{0.000001f, 1}),
                         test_support::PrintedName());

TEST_F(EngineRoutines, SixtyFpsFramesReachAWaitOnTheFrameThatCrossesIt) {
  engine.SetTargetFrameRate(60);
  After(P("B"), 0.1f, "Done");
  int frames = 0;
  while (Events().empty()) {
    headless.RunFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 6) << "5 frames are 83 ms, 6 are 100.002 ms";
}

TEST_F(EngineRoutines, DueRoutinesRunInDueOrderThenInStartOrder) {
  After(P("A"), 0.3f, "third");
  After(P("B"), 0.1f, "first");
  After(P("A1"), 0.2f, "second.a");
  After(P("A2"), 0.2f, "second.b");
  After(P("B"), 0.0f, "now");
  EXPECT_EQ(engine.nextRoutineDueMicros(), 0);
  engine.Frame(1000000);  // one long frame: everything is due at once
  EXPECT_THAT(Events(), ElementsAre("B.now", "B.first", "A1.second.a", "A2.second.b", "A.third"));
}

TEST_F(EngineRoutines, RoutineEndsWithItsOwner) {
  After(P("A1"), 0.5f, "Orphan");
  After(P("B"), 1.0f, "Kept");
  EXPECT_EQ(engine.nextRoutineDueMicros(), 500000);
  engine.Destroy(Obj("A"));  // takes A1 and its routine along
  engine.Frame(0);
  EXPECT_EQ(engine.nextRoutineDueMicros(), 1000000) << "a dead owner's routine is not pending";
  engine.Frame(2000000);
  EXPECT_THAT(Events(), ElementsAre("A.OnDestroy", "A1.OnDestroy", "A2.OnDestroy", "B.Kept"));
}

TEST_F(EngineRoutines, RoutineWhoseOwnerGoesEarlierInTheSameFrameNeverRuns) {
  Probe& a1 = P("A1");
  P("B").StartRoutine({0.1f, [this, &a1] { engine.Destroy(a1.object()); }});
  After(a1, 0.2f, "Late");
  engine.Frame(1000000);
  EXPECT_THAT(Events(), ElementsAre("A1.OnDestroy"));
}

TEST_F(EngineRoutines, SceneChangeEndsTheOldScenesRoutines) {
  After(P("B"), 0.5f, "Old");
  P("A").StartRoutine({0.1f, [this] { engine.LoadScene("lifecycle_next"); }});
  engine.Frame(1000000);
  EXPECT_EQ(engine.activeSceneName(), "lifecycle_next");
  EXPECT_EQ(engine_test::CountEvent("B.Old"), 0);
  EXPECT_EQ(engine.nextRoutineDueMicros(), -1);
}

TEST_F(EngineRoutines, StepsChainedWithNoWaitRunInTheSameFrame) {
  // A timed step's first run only asks for its wait; started from another routine it must not
  // lose a frame, or the wait would end a frame late.
  Probe& b = P("B");
  b.StartRoutine({0.1f, [&] {
                    b.Record("first");
                    b.StartRoutine({0, [&] {
                                      b.Record("step");
                                      After(b, 0.1f, "second");
                                    }});
                  }});
  engine.Frame(100000);
  EXPECT_THAT(Events(), ElementsAre("B.first", "B.step"));
  EXPECT_EQ(engine.nextRoutineDueMicros(), 200000);
  engine.Frame(100000);
  EXPECT_THAT(Events(), ElementsAre("B.first", "B.step", "B.second"));
}

TEST_F(EngineRoutines, RoutineRestartingItselfWithNoWaitStillLetsTheFrameEnd) {
  engine::MemoryLog log(engine.log());
  int runs = 0;
  Probe& b = P("B");
  std::function<void()> step = [&] {
    if (++runs < 1000000) b.StartRoutine({0, step});  // bounded only so a fault cannot hang
  };
  b.StartRoutine({0, step});
  engine.Frame(16667);
  EXPECT_GT(runs, 1);
  EXPECT_LT(runs, 1000000);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], ::testing::HasSubstr("no wait"));
  const int afterOneFrame = runs;
  engine.Frame(16667);
  EXPECT_GT(runs, afterOneFrame) << "the routine goes on in the next frame";
}

TEST_F(EngineRoutines, RoutineStartedByARoutineWaitsFromThatMoment) {
  Probe& b = P("B");
  b.StartRoutine({0.1f, [&] {
                    b.Record("first");
                    After(b, 0.1f, "second");
                  }});
  engine.Frame(150000);  // first runs at 150 ms, so second is due at 250 ms
  EXPECT_EQ(engine.nextRoutineDueMicros(), 250000);
  engine.Frame(99999);
  EXPECT_THAT(Events(), ElementsAre("B.first"));
  engine.Frame(1);
  EXPECT_THAT(Events(), ElementsAre("B.first", "B.second"));
}

TEST_F(EngineRoutines, FrameHooksRunEveryFrameUntilRemoved) {
  int calls = 0;
  int id = engine.AddFrameHook([&] { ++calls; });
  engine.Frame(1);
  engine.Frame(1);
  engine.RemoveFrameHook(id);
  engine.Frame(1);
  EXPECT_EQ(calls, 2);
}

TEST_F(EngineRoutines, FrameHookRemovedByAnEarlierHookIsNotCalled) {
  // The later hook's owner goes with it, the way an ad network shut down by another would.
  auto owner = std::make_unique<int>(0);
  int later = 0;
  engine.AddFrameHook([&] {
    engine.RemoveFrameHook(later);
    owner.reset();
  });
  later = engine.AddFrameHook([&] { ++*owner; });
  engine.Frame(1);
  engine.Frame(1);
  EXPECT_EQ(owner, nullptr);
}

struct RunForCase {
  int fps;
  double seconds;
  int frames;
};

void PrintTo(const RunForCase& c, std::ostream* os) {
  *os << c.seconds << " s at " << c.fps << " fps";
}

class EngineHeadlessRunFor : public EngineRoutines,
                             public ::testing::WithParamInterface<RunForCase> {};

TEST_P(EngineHeadlessRunFor, LandsExactlyOnTheTargetTime) {
  const RunForCase c = GetParam();
  if (c.fps > 0) engine.SetTargetFrameRate(c.fps);
  engine.Frame(777);
  const int64_t start = engine.nowMicros();
  std::vector<int64_t> times;
  engine.AddFrameHook([&] { times.push_back(engine.nowMicros()); });
  headless.RunFor(c.seconds);
  EXPECT_EQ(engine.nowMicros(), start + static_cast<int64_t>(c.seconds * 1e6 + 0.5));
  EXPECT_EQ(static_cast<int>(times.size()), c.frames);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i], times[i - 1]);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineHeadlessRunFor,
                         ::testing::Values(RunForCase{0, 0.05, 3},  // 60 fps when none is set
                                           RunForCase{60, 1.0, 60},
                                           RunForCase{30, 0.1, 4},  // 3 x 33333 us, then 1 us
                                           RunForCase{60, 2.5, 150}, RunForCase{60, 0.0, 0}),
                         test_support::PrintedName());

TEST_F(EngineRoutines, RunForEndsEvenAtAFrameRateAboveAMillion) {
  // A frame shorter than the clock's microsecond must not stall the clock.
  engine.SetTargetFrameRate(5000000);
  int frames = 0;
  engine.AddFrameHook([&] { ++frames; });
  headless.RunFor(0.00001);
  EXPECT_EQ(engine.nowMicros(), 10);
  EXPECT_EQ(frames, 10);
}

TEST_F(EngineRoutines, RunForRunsARoutineDueExactlyAtTheEnd) {
  After(P("B"), 2.5f, "Done");
  headless.RunFor(2.5);
  EXPECT_THAT(Events(), ElementsAre("B.Done"));
  EXPECT_EQ(engine.nowMicros(), 2500000);
}

}  // namespace
