// The object tree and the component lifecycle: creation and start steps, deferred destroy and
// scene loads, objects kept across scenes, liveness-checked handles and template clones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"

namespace {

using engine::Button;
using engine::Handle;
using engine::Object;
using engine::Text;
using engine_test::CountEvent;
using engine_test::Events;
using engine_test::EventsOf;
using engine_test::Keeper;
using engine_test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs small scenes through an engine and compares the log that the Probe components write with
// the exact order expected. Tests hook code into single log entries with On, so a handler can
// activate, destroy or load in the middle of an event, and then step the engine with LoadSceneNow,
// Frame or headless input. The log is shared by every object in a test, so tests clear it after
// setup steps whose entries they don't want to compare. A later fixture adds a template to clone,
// and the last tests build loose object trees by hand and look things up in them.
class EngineLifecycle : public engine_test::EngineTest {
 protected:
  // Passing false to Find lets hidden objects match as well. Anything but exactly one match
  // throws, so a test cannot quietly go on with the wrong object. The reference owns nothing and
  // is good only as long as the object stays in its scene.
  Object& Hidden(std::string_view path) {
    auto found = engine.Find(path, false);
    if (found.size() != 1) throw std::logic_error("expected one object at " + std::string(path));
    return *found.front();
  }
};

TEST_F(EngineLifecycle, LoadRunsEveryAwakeInSceneOrderBeforeAnyStart) {
  // Each Awake sees that no Start has run yet, even its own object's neighbours'.
  for (const char* name : {"A", "A1", "A2", "B"})
    On(std::string(name) + ".Awake", [](Probe&) {
      // A failed ASSERT returns from this lambda only: the failure is recorded, but the load and
      // the rest of the test go on.
      for (const auto& e : Events()) ASSERT_EQ(e.find(".Start"), std::string::npos);
    });
  engine.LoadSceneNow("lifecycle");
  // The order is depth first, parent before child and then the next root: A, A1, A2, B. C is
  // missing because it is inactive in the scene. No Frame is needed, since LoadSceneNow has run
  // both passes by the time it returns.
  EXPECT_THAT(Events(), ElementsAre("A.Awake", "A1.Awake", "A2.Awake", "B.Awake", "A.Start",
                                    "A1.Start", "A2.Start", "B.Start"));
  EXPECT_EQ(engine.activeSceneName(), "lifecycle");
}

TEST_F(EngineLifecycle, DeferredLoadStartsEverythingBeforeTheFirstFrameRunsRoutines) {
  // A routine with no wait started in Start runs in the first frame, after every Start.
  On("A.Start", [](Probe& p) { p.StartRoutine({0, [&p] { p.Record("Routine"); }}); });
  engine.LoadScene("lifecycle");
  EXPECT_THAT(Events(), IsEmpty()) << "LoadScene must wait for the end of the event";
  // This single frame carries out the pending load, runs all Starts and then still runs the
  // routine that A.Start queued, which is why A.Routine comes last.
  engine.Frame(16667);
  EXPECT_THAT(Events(), ElementsAre("A.Awake", "A1.Awake", "A2.Awake", "B.Awake", "A.Start",
                                    "A1.Start", "A2.Start", "B.Start", "A.Routine"));
}

TEST_F(EngineLifecycle, InactiveObjectAwakensOnFirstActivationAndStartsAtTheEndOfThatEvent) {
  engine.LoadSceneNow("lifecycle");
  EXPECT_THAT(EventsOf("C"), IsEmpty());
  Object& c = Hidden("C");
  // C.Awake must land between B.Down and Down.end, which shows that SetActive wakes the subtree
  // before it returns. The Starts wait until the handler is done but still come before B.Up,
  // because press and release of one tap are separate events.
  On("B.Down", [&c](Probe& p) {
    c.SetActive(true);
    p.Record("Down.end");
  });
  Events().clear();
  headless.Tap("B");
  // C2 stays hidden: it is inactive itself.
  EXPECT_THAT(Events(), ElementsAre("B.Enter", "B.Down", "C.Awake", "C1.Awake", "B.Down.end",
                                    "C.Start", "C1.Start", "B.Up"));

  Events().clear();
  // Outside an event there is no event end to trigger the Start, so Awake comes at once and Start
  // waits for the next frame, even one of zero length.
  Hidden("C/C2").SetActive(true);
  EXPECT_THAT(Events(), ElementsAre("C2.Awake"));
  engine.Frame(0);
  EXPECT_THAT(Events(), ElementsAre("C2.Awake", "C2.Start"));

  // Hiding and showing again runs nothing a second time.
  Events().clear();
  c.SetActive(false);
  c.SetActive(true);
  engine.Frame(0);
  EXPECT_THAT(Events(), IsEmpty());
}

// A component reaches the engine of its scene from the moment the scene loads, shown or hidden,
// and a clone from the moment it joins; a template's component belongs to no scene.
TEST_F(EngineLifecycle, ComponentsGetTheEngineOfTheirScene) {
  std::vector<const engine::Engine*> seen;
  for (const char* name : {"A", "C"})
    On(std::string(name) + ".Awake", [&seen](Probe& p) { seen.push_back(&p.engine()); });
  engine.LoadSceneNow("lifecycle");
  Probe* hidden = Hidden("C").GetComponent<Probe>();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(&hidden->engine(), &engine);  // not woken yet, and already in the scene
  Hidden("C").SetActive(true);
  // One entry comes from A during the load and one from C on its activation. This has to be
  // compared before the cloning below: the clone is also named A, so its Awake sets off the same
  // reaction and adds a third entry.
  EXPECT_EQ(seen, (std::vector<const engine::Engine*>{&engine, &engine}));
  // A clone joins the parent's scene; a loose copy of the tree belongs to none.
  Object& a = Hidden("A");
  auto clone = engine.Instantiate(a, a);
  EXPECT_EQ(&clone->GetComponent<Probe>()->engine(), &engine);
  auto loose = a.CloneTree();
  // A component outside any scene throws here instead of handing out a null reference or the
  // engine of the object it was copied from.
  EXPECT_THROW(loose->GetComponent<Probe>()->engine(), std::logic_error);
}

// What the program above the engine provides is found by its type until it is taken back.
TEST_F(EngineLifecycle, ProvidedServicesAreFoundByTypeUntilTakenBack) {
  struct Settings {
    int volume = 3;
  };
  struct Other {};
  Settings settings;
  EXPECT_EQ(engine.Provided<Settings>(), nullptr);
  engine.Provide(&settings);
  // The same address comes back, so the engine keeps the pointer and makes no copy. The provider
  // must keep the object alive until it takes it back.
  EXPECT_EQ(engine.Provided<Settings>(), &settings);
  EXPECT_EQ(engine.Provided<Other>(), nullptr);
  // The type has to be spelled out, as a bare nullptr gives the compiler nothing to deduce it
  // from. Providing null is how a service is taken back.
  engine.Provide<Settings>(nullptr);
  EXPECT_EQ(engine.Provided<Settings>(), nullptr);
}

// A component is found by its own type only, and as a key or pointer handler only when it is
// one, whatever comes before it on the object.
TEST(EngineComponents, EachIsFoundByItsOwnTypeAndTheHandlersItImplements) {
  struct Keys : engine::ComponentOf<Keys>, engine::KeyHandler {
    bool OnKeyDown(engine::Key) override { return true; }
  };
  struct Touch : engine::ComponentOf<Touch>, engine::PointerHandler {};
  struct Plain : engine::ComponentOf<Plain> {};
  Object o("o");
  // Button goes on first so that the lookup of Keys has to pass over a component of another type.
  Button& button = o.AddComponent<Button>();
  Keys& keys = o.AddComponent<Keys>();
  EXPECT_EQ(o.GetComponent<Keys>(), &keys);
  EXPECT_EQ(o.GetComponent<Button>(), &button);
  EXPECT_EQ(o.GetComponent<Plain>(), nullptr);
  EXPECT_EQ(o.GetComponent<Text>(), nullptr);
  // KeyHandler is a second base of Keys, so the result may differ in address from the component
  // pointer. The comparison converts &keys to the same base before it compares.
  EXPECT_EQ(engine::ComponentAs<engine::KeyHandler>(&keys), &keys);
  EXPECT_EQ(engine::ComponentAs<engine::KeyHandler>(&button), nullptr);
  EXPECT_EQ(engine::ComponentAs<engine::PointerHandler>(&keys), nullptr);
  Touch& touch = o.AddComponent<Touch>();
  EXPECT_EQ(engine::ComponentAs<engine::PointerHandler>(&touch), &touch);
  EXPECT_EQ(engine::ComponentAs<engine::KeyHandler>(&touch), nullptr);
  EXPECT_TRUE(touch.HandlesPointer());
  EXPECT_FALSE(keys.HandlesPointer());
  // A Button takes clicks, yet it is not itself a PointerHandler, so it answers false like any
  // other component without that base.
  EXPECT_FALSE(button.HandlesPointer());
  EXPECT_EQ(o.GetComponent<Touch>(), &touch);
  const engine::Component* constant = &keys;
  EXPECT_EQ(engine::ComponentAs<Keys>(constant), &keys);
  EXPECT_EQ(engine::ComponentAs<Button>(constant), nullptr);
  // Null in gives null out. The cast is there because the template needs a typed pointer to work
  // with.
  EXPECT_EQ(engine::ComponentAs<Keys>(static_cast<engine::Component*>(nullptr)), nullptr);
  // A clone is of its original's type.
  const std::shared_ptr<engine::Component> copy = keys.Clone();
  EXPECT_NE(engine::ComponentAs<Keys>(copy.get()), nullptr);
}

TEST_F(EngineLifecycle, ChildActivatedUnderHiddenParentWaitsForTheParent) {
  engine.LoadSceneNow("lifecycle");
  Events().clear();
  Hidden("C/C2").SetActive(true);
  engine.Frame(0);
  EXPECT_THAT(Events(), IsEmpty());
  Hidden("C").SetActive(true);
  engine.Frame(0);
  // C2 was switched on before its parent, but it takes its normal place in tree order after C1.
  // Its own flag was remembered while the hidden parent kept it asleep.
  EXPECT_THAT(Events(),
              ElementsAre("C.Awake", "C1.Awake", "C2.Awake", "C.Start", "C1.Start", "C2.Start"));
}

TEST_F(EngineLifecycle, HandlerThatDestroysItsOwnObjectKeepsRunningAndTheObjectGoesAfter) {
  engine.LoadSceneNow("lifecycle");
  Handle<Object> b = Obj("B").handle();
  Handle<Probe> probe = Comp<Probe>("B").Self<Probe>();
  On("B.Down", [&](Probe& p) {
    // Destroy only marks the object here; the removal happens once the handler has returned.
    engine.Destroy(p.object());
    engine.Destroy(p.object());  // a second request changes nothing
    EXPECT_TRUE(b.alive());
    EXPECT_TRUE(p.object().pendingDestroy());
    EXPECT_TRUE(engine.Find("B").empty()) << "an object on its way out is not found";
    p.Record("Down.end");
  });
  Events().clear();
  headless.Tap("B");
  // There is no B.Up: the object goes at the end of the press event, so the release that completes
  // the tap finds no target left. The double request still gives a single OnDestroy.
  EXPECT_THAT(Events(), ElementsAre("B.Enter", "B.Down", "B.Down.end", "B.OnDestroy"));
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(probe.alive());
}

TEST_F(EngineLifecycle, DestroyTakesChildrenAlongAndHandlesReadEmpty) {
  engine.LoadSceneNow("lifecycle");
  Handle<Object> a = Obj("A").handle();
  Handle<Object> a1 = Obj("A/A1").handle();
  Handle<Probe> p2 = Comp<Probe>("A2").Self<Probe>();
  Handle<engine::Component> base = p2;  // upcasts keep the liveness check
  Events().clear();
  engine.Destroy(*a);
  engine.Destroy(Hidden("C"));  // never shown, so none of its components hears of it
  EXPECT_TRUE(a.alive()) << "Destroy outside an event waits for the end of the frame";
  engine.Frame(0);
  // Children follow their parent in tree order, and destroying A alone is enough to reach A1 and
  // A2.
  EXPECT_THAT(Events(), ElementsAre("A.OnDestroy", "A1.OnDestroy", "A2.OnDestroy"));
  for (const auto* h : {&a, &a1}) {
    EXPECT_FALSE(h->alive());
    EXPECT_FALSE(static_cast<bool>(*h));
    EXPECT_EQ(h->get(), nullptr);
  }
  EXPECT_FALSE(p2.alive());
  EXPECT_FALSE(base.alive());
  // Reading through a dead handle throws instead of touching freed memory, while get() and the
  // bool test above report the loss quietly.
  EXPECT_THROW((void)p2->tag, std::logic_error);
  EXPECT_THROW((void)a->name(), std::logic_error);
  EXPECT_EQ(engine.activeScene()->roots.size(), 1u);  // B remains
}

TEST_F(EngineLifecycle, HandlerThatLoadsASceneFinishesInTheOldOne) {
  engine.LoadSceneNow("lifecycle");
  Handle<Object> b = Obj("B").handle();
  On("B.Down", [&](Probe& p) {
    engine.LoadScene("lifecycle_next");
    EXPECT_EQ(engine.activeSceneName(), "lifecycle");
    EXPECT_EQ(p.object().name(), "B");
    p.Record("Down.end");
  });
  Events().clear();
  headless.Press("B");
  // Only components that woke up are told they go: C never became active.
  EXPECT_THAT(Events(),
              ElementsAre("B.Enter", "B.Down", "B.Down.end", "A.OnDestroy", "A1.OnDestroy",
                          "A2.OnDestroy", "B.OnDestroy", "N.Awake", "N.Start"));
  EXPECT_EQ(engine.activeSceneName(), "lifecycle_next");
  EXPECT_FALSE(b.alive());
  Events().clear();
  headless.Release();  // the press target went with its scene
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(EngineLifecycle, ComponentThatDestroysItsObjectInAwakeNeverStarts) {
  On("A1.Awake", [this](Probe& p) { engine.Destroy(p.object()); });
  engine.LoadSceneNow("lifecycle");
  // A1 is already marked when the Start pass reaches it and is skipped, but it is removed only
  // after that pass, so its OnDestroy comes last. It gets one at all because it did wake up.
  EXPECT_THAT(Events(), ElementsAre("A.Awake", "A1.Awake", "A2.Awake", "B.Awake", "A.Start",
                                    "A2.Start", "B.Start", "A1.OnDestroy"));
  EXPECT_TRUE(engine.Find("A1").empty());
}

TEST_F(EngineLifecycle, DontDestroyOnLoadKeepsTheObjectAcrossSceneLoads) {
  On("B.Awake", [this](Probe& p) { engine.DontDestroyOnLoad(p.object()); });
  engine.LoadSceneNow("lifecycle");
  Handle<Object> b = Obj("B").handle();
  engine.LoadSceneNow("lifecycle_next");
  // The second load is deferred on purpose, so both ways of loading are shown to spare the kept
  // object. Together they account for the two N.Awake entries counted below.
  engine.LoadScene("lifecycle_next");
  engine.Frame(0);
  ASSERT_TRUE(b.alive());
  EXPECT_EQ(&Obj("B"), b.get());
  EXPECT_EQ(CountEvent("B.Awake"), 1);
  EXPECT_EQ(CountEvent("B.Start"), 1);
  EXPECT_EQ(CountEvent("B.OnDestroy"), 0);
  EXPECT_EQ(CountEvent("N.Awake"), 2);
  EXPECT_TRUE(engine.Find("A").empty());
  ASSERT_EQ(engine.persistentScene().roots.size(), 1u);
  // The object was moved to the persistent scene and not copied, so the handle taken before the
  // loads still points to it.
  EXPECT_EQ(engine.persistentScene().roots[0].get(), b.get());
  // A kept object still takes pointer events in the new scene.
  Events().clear();
  headless.Tap("B");
  EXPECT_THAT(Events(), ElementsAre("B.Enter", "B.Down", "B.Up"));
}

TEST_F(EngineLifecycle, SingletonKeepsTheFirstInstanceAcrossTwoSceneLoads) {
  engine.LoadSceneNow("keeper");
  Handle<Keeper> first = Keeper::Inst();
  ASSERT_TRUE(first.alive());
  Handle<Object> screen = Obj("screen").handle();

  engine.LoadScene("keeper");  // deferred, the way a button would
  engine.Frame(16667);
  EXPECT_FALSE(screen.alive());
  engine.LoadSceneNow("keeper");

  ASSERT_TRUE(first.alive());
  EXPECT_EQ(Keeper::Inst(), first);
  EXPECT_EQ(&Obj("audio"), &first->object()) << "exactly one audio object is left";
  EXPECT_EQ(first->starts, 1);
  // Three loads create three audio objects and each one wakes. The two later ones find an instance
  // in place and go before their Start, giving 3 Awakes, 1 Start and 2 OnDestroys. The screen is
  // not kept, so it starts anew each time.
  EXPECT_EQ(CountEvent("audio.Awake"), 3);
  EXPECT_EQ(CountEvent("audio.Start"), 1) << "duplicates never start";
  EXPECT_EQ(CountEvent("audio.OnDestroy"), 2);
  EXPECT_EQ(CountEvent("screen.Start"), 3);
  EXPECT_EQ(engine.persistentScene().roots.size(), 1u);
}

class EngineInstantiate : public EngineLifecycle {
 protected:
  void SetUp() override {
    engine.LoadSceneNow("lifecycle");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with item
    // still null.
    ASSERT_EQ(engine.activeScene()->templates.size(), 1u);
    item = engine.activeScene()->templates[0].get();
    // Added by code and not by the scene, so the tests can tell whether a clone takes such
    // listeners along.
    item->GetComponent<Button>()->AddListener([this] { ++templateClicks; });
    Events().clear();
  }
  // Owned by the active scene's template list; it dangles once another scene is loaded.
  Object* item = nullptr;
  int templateClicks = 0;
};

TEST_F(EngineInstantiate, CloneCopiesNameComponentsAndChildren) {
  auto clone = engine.Instantiate(*item, Obj("A"));
  EXPECT_EQ(clone->name(), "item");
  EXPECT_EQ(clone->parent(), &Obj("A"));
  EXPECT_EQ(Obj("A").Child(Obj("A").ChildCount() - 1), clone.get());
  ASSERT_EQ(clone->ChildCount(), 2);
  EXPECT_EQ(clone->Child(0)->name(), "label");
  EXPECT_EQ(clone->Child(1)->name(), "badge");
  EXPECT_FALSE(clone->Child(1)->activeSelf());
  ASSERT_EQ(clone->components().size(), 2u);
  EXPECT_NE(clone->GetComponent<Button>(), item->GetComponent<Button>());
  EXPECT_EQ(clone->GetComponent<Probe>()->type_name(), "Probe");

  // The copy is deep: changing it leaves the template alone.
  clone->GetComponentInChildren<Text>()->SetText("changed");
  EXPECT_EQ(item->GetComponentInChildren<Text>()->text(), "item");
  clone->SetName("item_0");
  EXPECT_EQ(&Obj("A/item_0"), clone.get());
  EXPECT_EQ(item->name(), "item");
}

TEST_F(EngineInstantiate, ButtonCloneKeepsSceneBindingsButNotCodeListeners) {
  auto clone = engine.Instantiate(*item, Obj("A"));
  auto* button = clone->GetComponent<Button>();
  EXPECT_EQ(button->listenerCount(), 0);
  ASSERT_EQ(button->onClick.calls.size(), 1u);
  Events().clear();
  button->Click();
  EXPECT_THAT(Events(), ElementsAre("B.Bump"));
  EXPECT_EQ(templateClicks, 0);
  // Clicking the template does count, which proves that the listener works and that the zero above
  // comes from the clone not having it.
  item->GetComponent<Button>()->Click();
  EXPECT_EQ(templateClicks, 1);
}

TEST_F(EngineInstantiate, CloneInALiveSceneAwakensAtOnceAndStartsAtTheEndOfTheEvent) {
  auto clone = engine.Instantiate(*item, Obj("A"));
  EXPECT_THAT(Events(), ElementsAre("item.Awake")) << "the hidden badge stays asleep";
  engine.Frame(0);
  EXPECT_THAT(Events(), ElementsAre("item.Awake", "item.Start"));
  EXPECT_FALSE(item->GetComponent<Probe>()->started()) << "the template itself never runs";

  Events().clear();
  clone->Child(1)->SetActive(true);
  engine.Frame(0);
  EXPECT_THAT(Events(), ElementsAre("badge.Awake", "badge.Start"));
}

TEST_F(EngineInstantiate, CloneUnderAHiddenParentWaitsForIt) {
  Object& c = Hidden("C");
  engine.Instantiate(*item, c);
  engine.Frame(0);
  EXPECT_THAT(Events(), IsEmpty());
  c.SetActive(true);
  engine.Frame(0);
  // The clone is the last child of C, so it follows C1. C2 is absent because it is still inactive
  // itself.
  EXPECT_THAT(Events(), ElementsAre("C.Awake", "C1.Awake", "item.Awake", "C.Start", "C1.Start",
                                    "item.Start"));
}

TEST_F(EngineInstantiate, CloneOfALiveObjectRunsItsOwnLifecycle) {
  // A1 has already woken and started, yet the copy begins afresh: the lifecycle state is not
  // cloned with the component.
  auto clone = engine.Instantiate(Obj("A/A1"), Obj("B"));
  engine.Frame(0);
  EXPECT_THAT(Events(), ElementsAre("A1.Awake", "A1.Start"));
  EXPECT_EQ(engine.Find("A1").size(), 2u);
  EXPECT_EQ(engine.Find("B/A1").size(), 1u);
}

TEST_F(EngineInstantiate, CloneUnderATemplateStaysAsleep) {
  engine.Instantiate(Obj("B"), *item);
  engine.Frame(0);
  EXPECT_THAT(Events(), IsEmpty());
  // The label, the badge and the new copy of B. Joining a template's tree attaches the clone but
  // never wakes it.
  EXPECT_EQ(item->ChildCount(), 3);
}

class EngineObjects : public engine_test::EngineTest {};

TEST_F(EngineObjects, GetComponentInChildrenFindsSelfOrBelowHiddenOnesIncluded) {
  auto root = std::make_shared<Object>("root");
  auto hidden = std::make_shared<Object>("hidden");
  auto deep = std::make_shared<Object>("deep");
  auto shown = std::make_shared<Object>("shown");
  root->AddChild(hidden);
  hidden->AddChild(deep);
  root->AddChild(shown);
  hidden->SetActive(false);
  Text& deepText = deep->AddComponent<Text>();
  shown->AddComponent<Text>();

  EXPECT_EQ(root->GetComponentInChildren<Text>(), &deepText) << "depth first, hidden included";
  EXPECT_EQ(root->GetComponent<Text>(), nullptr);
  // Added after the other two and still found first: the search goes by place in the tree, not by
  // when a component was added.
  Text& own = root->AddComponent<Text>();
  EXPECT_EQ(root->GetComponentInChildren<Text>(), &own) << "the object itself comes first";
  EXPECT_EQ(root->GetComponentInChildren<Button>(), nullptr);
}

// Each "/" step of a lookup may skip levels, as long as the names come in order from the top:
// canvas/btnOK names canvas/panel/btnOK.
TEST_F(EngineObjects, PathStepsOfALookupMaySkipLevels) {
  auto canvas = std::make_shared<Object>("canvas");
  auto panel = std::make_shared<Object>("panel");
  auto ok = std::make_shared<Object>("btnOK");
  canvas->AddChild(panel);
  panel->AddChild(ok);
  struct Case {
    std::vector<std::string_view> names;
    bool below;
  };
  // The last name must be the object itself, and each earlier name needs an ancestor of its own
  // further up. For canvas/btnOK, btnOK matches the object, panel is skipped and canvas matches
  // the root. With canvas given twice, the single canvas cannot serve both steps, so the lookup
  // fails, as does an empty list.
  const std::vector<Case> cases = {
      {{"btnOK"}, true},
      {{"panel", "btnOK"}, true},
      {{"canvas", "btnOK"}, true},
      {{"canvas", "panel", "btnOK"}, true},
      {{"panel", "canvas", "btnOK"}, false},
      {{"btnOK", "panel"}, false},
      {{"canvas", "canvas", "btnOK"}, false},
      {{"other", "btnOK"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string text;
    for (auto n : c.names) text += std::string(n) + "/";
    EXPECT_EQ(ok->IsBelowPath(c.names), c.below) << text;
  }
  // Scene references keep to whole path endings.
  EXPECT_FALSE(ok->EndsWithPath({"canvas", "btnOK"}));
  EXPECT_TRUE(ok->EndsWithPath({"panel", "btnOK"}));
}

TEST_F(EngineObjects, AddChildMovesTheChildFromItsFormerParent) {
  auto a = std::make_shared<Object>("a");
  auto b = std::make_shared<Object>("b");
  auto c = std::make_shared<Object>("c");
  a->AddChild(c);
  // Only the new parent is told; the child leaves its former parent's list as part of this call,
  // so it never hangs in two places.
  b->AddChild(c);
  EXPECT_EQ(a->ChildCount(), 0);
  ASSERT_EQ(b->ChildCount(), 1);
  EXPECT_EQ(b->Child(0), c.get());
  EXPECT_EQ(c->parent(), b.get());
  EXPECT_EQ(c->Path(), "b/c");
  EXPECT_THROW(b->Child(1), std::out_of_range);
}

TEST_F(EngineObjects, FindMatchesPathEndingsAmongShownObjects) {
  engine.LoadSceneNow("lifecycle");
  EXPECT_EQ(engine.Find("A1").size(), 1u);
  EXPECT_EQ(engine.Find("A/A1").size(), 1u);
  EXPECT_TRUE(engine.Find("B/A1").empty());
  EXPECT_TRUE(engine.Find("C1").empty()) << "C is hidden";
  EXPECT_EQ(engine.Find("C/C1", false).size(), 1u);
  EXPECT_TRUE(engine.Find("item").empty()) << "templates are not shown";

  engine.Instantiate(Obj("A/A1"), Obj("B"));
  // After the clone there are two objects named A1. engine.Find would return both, but
  // headless.Find needs exactly one and throws the same error for several matches as for none.
  EXPECT_THROW(headless.Find("A1"), engine::LookupError);
  EXPECT_THROW(headless.Find("nothing"), engine::LookupError);
}

}  // namespace
