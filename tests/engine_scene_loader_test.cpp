// Scene files: the object tree, component fields and references resolved by object path, and
// one clear message naming the file and the object for every kind of bad file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"

namespace {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::Object;
using engine::Rect;
using engine::SceneError;
using engine::Text;
using engine_test::ButtonRef;
using engine_test::Events;
using engine_test::Fields;
using engine_test::ObjectRef;
using engine_test::Probe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives the message of a failed load as text, so a test can match parts of it. ReadScene's result
// is dropped, so nothing is shown and a scene that is already active stays. Another exception type
// is not caught here and fails the test. The fixed text for a good load contains no expected
// message part, so a bad file that is wrongly accepted shows up as a failed match.
std::string LoadError(engine::Engine& engine, const std::string& scene) {
  try {
    engine.ReadScene(scene);
  } catch (const SceneError& e) {
    return e.what();
  }
  return "(no error)";
}

class EngineSceneLoader : public engine_test::EngineTest {};

TEST_F(EngineSceneLoader, ValidSceneBuildsTheTreeWithFieldsLayoutAndReferences) {
  engine.LoadSceneNow("loader_valid");
  const engine::Scene& scene = *engine.activeScene();
  EXPECT_EQ(scene.name, "loader_valid");
  EXPECT_THAT(scene.file, HasSubstr("loader_valid.json"));
  ASSERT_EQ(scene.roots.size(), 2u);
  // This has to be an ASSERT because templates[0] is read further down; going on with an empty
  // list would be undefined behaviour.
  ASSERT_EQ(scene.templates.size(), 1u);

  Object& ok = Obj("canvas/btnOK");
  EXPECT_EQ(ok.layout.anchor, (engine::Vec2{0.5f, 0.25f}));
  EXPECT_EQ(ok.ScreenRect(), (Rect{235, 253.5f, 300, 120}));
  EXPECT_TRUE(Obj("canvas").layout.stretch);

  const Text& label = Comp<Text>("btnOK/txtOK");
  EXPECT_EQ(label.text(), "OK");
  EXPECT_EQ(label.color(), (Color{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(label.fontSize, 32);
  EXPECT_EQ(label.align, Text::Align::Left);

  // Passing false lets the search return an inactive object; the checks below need exactly one
  // match and need it to be switched off.
  auto hidden = engine.Find("imgBack", false);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_FALSE(hidden[0]->activeSelf());
  const Image& back = *hidden[0]->GetComponent<Image>();
  EXPECT_EQ(back.sprite(), "back.png");
  EXPECT_EQ(back.color, (Color{1, 2, 3, 4}));
  EXPECT_TRUE(back.raycastTarget);

  // Taken by reference, so the pointer checks below compare with the template itself. A reference
  // into a template must lead to this very object, not to a copy of it.
  Object& cell = *scene.templates[0];
  EXPECT_EQ(cell.layout.hit, engine::Layout::Hit::Circle);
  EXPECT_EQ(cell.layout.size, (engine::Vec2{90, 90}));
  EXPECT_EQ(Comp<ObjectRef>("controller").target.get(), &cell) << "templates/ paths";
  EXPECT_EQ(cell.GetComponent<ObjectRef>()->target.get(), cell.Child(0))
      << "a template may point inside itself";
  EXPECT_EQ(Comp<ButtonRef>("controller").button.get(), ok.GetComponent<Button>());
}

TEST_F(EngineSceneLoader, PersistentClickBindingsCallTheNamedMethodsInOrder) {
  engine.LoadSceneNow("loader_valid");
  // Added from code after the scene's two bindings were read, and expected to run after them.
  Comp<Button>("btnOK").AddListener([] { Events().push_back("listener"); });
  // Loading may have recorded events of its own; clearing here leaves just what the tap causes.
  Events().clear();
  headless.Tap("btnOK");
  EXPECT_THAT(Events(), ElementsAre("ctl.Bump", "counter.Bump", "listener"));

  // A template's bindings survive cloning and point where the scene said.
  auto clone = engine.Instantiate(*engine.activeScene()->templates[0], Obj("canvas"));
  // Creating the clone may record events too, so the list is emptied again before the click.
  Events().clear();
  // Clicks the component directly, so the result does not depend on where the clone lies on the
  // screen. One entry is expected, because the listener above was added to btnOK and not to the
  // template.
  clone->GetComponent<Button>()->Click();
  EXPECT_THAT(Events(), ElementsAre("ctl.Bump"));
}

TEST_F(EngineSceneLoader, ReadSceneShowsNothing) {
  // The scene is returned to the caller as a value. No scene was loaded before in this test, so a
  // null active scene and an empty event list show that reading neither activates the objects nor
  // runs recorded callbacks.
  engine::Scene scene = engine.ReadScene("lifecycle");
  EXPECT_EQ(scene.roots.size(), 3u);
  EXPECT_EQ(engine.activeScene(), nullptr);
  EXPECT_THAT(Events(), IsEmpty());
}

// One scene file that must fail to load. The scene name picks the file and also becomes the test's
// name, so it must be unique in the list and use only letters, digits and underscores.
struct BadFile {
  const char* scene;
  std::vector<const char*> parts;  // each must appear in the message
};

// GoogleTest finds this through the type's namespace, so it has to stay beside BadFile. Without it
// a failure would print the raw bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* os) {
  *os << bad.scene;
}

class EngineSceneLoaderErrors : public engine_test::EngineTest,
                                public ::testing::WithParamInterface<BadFile> {};

TEST_P(EngineSceneLoaderErrors, MessageNamesTheFileAndTheObject) {
  const BadFile& bad = GetParam();
  const std::string message = LoadError(engine, bad.scene);
  // Checked for each case, also for the file that does not exist, so the list below need not
  // repeat the path.
  EXPECT_THAT(message, HasSubstr(std::string("engine_scenes/") + bad.scene + ".json"));
  for (const char* part : bad.parts) EXPECT_THAT(message, HasSubstr(part));
}

// Many parts start with ": " on purpose. It pins the start of the object path: ": canvas/panel"
// would not match a message that gave a longer path ending in canvas/panel. The nameless object is
// reported as "canvas/", its parent's path followed by an empty name. For bad_ref_two both
// matching objects must be listed, so the author of a scene can see which paths to tell apart.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineSceneLoaderErrors,
    ::testing::Values(
        BadFile{"bad_malformed", {"not valid JSON", "line 3"}},
        BadFile{"bad_not_object", {"must be a JSON object"}},
        BadFile{"no_such_scene", {"cannot be read"}},
        BadFile{"bad_unknown_type",
                {"bad_unknown_type.json: canvas/panel: unknown component type \"Sparkle\""}},
        BadFile{"bad_template_type", {": templates/cell/txt: unknown component type \"Label\""}},
        BadFile{"bad_unknown_field", {": canvas/btnGo: Button: field 'onclick' is not a field"}},
        BadFile{"bad_wrong_type", {": canvas/txtTitle: Text: field 'fontSize' must be a number"}},
        BadFile{"bad_missing_ref",
                {": controller: ButtonRef: field 'button' is a reference and must be given"}},
        BadFile{"bad_ref_none",
                {": controller: ButtonRef.button: no object matches the path 'canvas/btnGhost'"}},
        BadFile{"bad_ref_two",
                {": controller: ButtonRef.button: the path 'btnClose' matches 2 objects",
                 "canvas/panelA/btnClose", "canvas/panelB/btnClose"}},
        BadFile{
            "bad_ref_no_component",
            {": controller: ButtonRef.button: object 'canvas/txtTitle' has no Button component"}},
        BadFile{"bad_onclick_method",
                {": canvas/btnGo: Button.onClick: object 'controller' has no Probe component with "
                 "a method 'Explode'"}},
        BadFile{"bad_template_ref",
                {": board: ObjectRef.target: no object matches the path 'templates/ghost'"}},
        BadFile{"bad_nameless", {": canvas/: every object needs a non-empty \"name\""}},
        BadFile{"bad_rect", {": canvas/panel: rect.size must be an array of two numbers"}},
        BadFile{"bad_object_key", {": canvas/panel: unknown key \"visible\""}}),
    [](const auto& info) { return std::string(info.param.scene); });

// One field of the Fields component, and what the loader must say about it.
struct FieldCase {
  // Becomes the last part of the test's name, so it must be unique and hold only characters that
  // GoogleTest allows there.
  const char* name;
  // Pasted directly after the comma that follows "type", so it must hold at least one member and
  // must not end in a comma.
  const char* json;  // the component's fields
  const char* message;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.json;
}

class EngineSceneLoaderFields : public engine_test::EngineTest,
                                public ::testing::WithParamInterface<FieldCase> {};

TEST_P(EngineSceneLoaderFields, WrongValueIsRejected) {
  // The field text lands inside the one component. With "i": 1.5 the component reads {"type":
  // "Fields", "i": 1.5}. The closing text then ends, in order, the component, its list, holder,
  // the children, canvas, the objects and the file, so a change of nesting at the front needs the
  // same change at the end.
  WriteScene("holder", std::string(R"({"objects": [{"name": "canvas", "children": [{"name": )"
                                   R"("holder", "components": [{"type": "Fields", )") +
                           GetParam().json + "}]}]}]}");
  const std::string message = LoadError(engine, "holder");
  // The file, object path and component are checked here for all cases, which is why a case gives
  // only the part of the message about the field.
  EXPECT_THAT(message, HasSubstr("holder.json: canvas/holder: Fields: "));
  EXPECT_THAT(message, HasSubstr(GetParam().message));
}

// Several values sit just past a limit. -2147483649 is one below the smallest 32-bit integer, and
// -1000001 is one below the lowest number allowed. 3e38 still fits a float, so only the range
// check can turn it away. 4294967297 is 2^32 + 1: cut to 32 bits before the check it would become
// 1 and pass as a colour part.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineSceneLoaderFields,
    ::testing::Values(
        FieldCase{"StringGivenNumber", R"("s": 5)", "field 's' must be a string"},
        FieldCase{"IntGivenFraction", R"("i": 1.5)", "field 'i' must be an integer"},
        FieldCase{"IntTooLarge", R"("i": 5000000000)", "field 'i' must be an integer"},
        FieldCase{"IntTooSmall", R"("i": -2147483649)", "field 'i' must be an integer"},
        FieldCase{"FloatGivenString", R"("f": "x")", "field 'f' must be a number"},
        // Numbers too large for any layout, and one too large for a double (the library would
        // throw its own exception).
        FieldCase{"FloatTooLarge", R"("f": 3e38)", "field 'f' must be a number from -1000000"},
        FieldCase{"FloatTooSmall", R"("f": -1000001)", "field 'f' must be a number from"},
        FieldCase{"PointTooLarge", R"("v": [1, 1e300])", "field 'v' must be an array of two"},
        FieldCase{"BoolGivenNumber", R"("b": 1)", "field 'b' must be true or false"},
        FieldCase{"ColourPartTooLarge", R"("c": [300, 0, 0])",
                  "field 'c' colour parts must be integers 0 to 255"},
        FieldCase{"ColourPartWrapsTo32Bits", R"("c": [4294967297, 0, 0])",
                  "field 'c' colour parts must be integers 0 to 255"},
        FieldCase{"ColourTooShort", R"("c": [1, 2])", "field 'c' must be a colour"},
        FieldCase{"ColourHexTooShort", R"("c": "#12345")", "field 'c' must be a colour"},
        FieldCase{"ColourHexNotHex", R"("c": "#12345g")", "field 'c' must be a colour"},
        FieldCase{"PointTooShort", R"("v": [1])", "field 'v' must be an array of two numbers"},
        FieldCase{"PointOfStrings", R"("v": [1, "2"])",
                  "field 'v' must be an array of two numbers"},
        FieldCase{"ListWithNumber", R"("list": ["a", 2])",
                  "field 'list' must be an array of strings"},
        FieldCase{"ListGivenString", R"("list": "a")", "field 'list' must be an array of strings"},
        FieldCase{"CallsGivenObject", R"("calls": {})", "field 'calls' must be an array"},
        FieldCase{"CallMissingParts", R"("calls": [{"target": "canvas"}])",
                  "field 'calls' entries must be"},
        FieldCase{
            "CallWithExtraKey",
            R"("calls": [{"target": "canvas", "component": "Probe", "method": "Bump", "x": 1}])",
            "field 'calls' entries must be"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineSceneLoader, EveryFieldKindReadsItsValue) {
  // The integer is the smallest 32-bit value, the accepted neighbour of the one rejected above.
  // The empty "calls" list is valid and must give no bindings.
  WriteScene("holder", R"({"objects": [{"name": "holder", "components": [{"type": "Fields",
      "s": "word", "i": -2147483648, "f": 2.5, "b": true, "c": "#0a0b0c80", "v": [1.5, -2],
      "list": ["a", "b"], "calls": []}]}]})");
  engine.LoadSceneNow("holder");
  const Fields& f = Comp<Fields>("holder");
  EXPECT_EQ(f.s, "word");
  // Written as a subtraction because 2147483648 does not fit an int, so the plain negative literal
  // would have a wider type.
  EXPECT_EQ(f.i, -2147483647 - 1);
  // 2.5, like the 1.5 and -2 below, has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(f.f, 2.5f);
  // The member flag is filled from the JSON key "b"; the two names differ.
  EXPECT_TRUE(f.flag);
  // Eight hex digits carry alpha last: 0a, 0b, 0c and 80 are 10, 11, 12 and 128.
  EXPECT_EQ(f.c, (Color{10, 11, 12, 128}));
  EXPECT_EQ(f.v, (engine::Vec2{1.5f, -2}));
  EXPECT_THAT(f.list, ElementsAre("a", "b"));
  EXPECT_THAT(f.calls, IsEmpty());
}

TEST_F(EngineSceneLoader, GridColumnsOutsideTheirRangeAreRejected) {
  // 2147483623 still fits a 32-bit integer, so only the range check can reject it; 0 and 1001 are
  // the nearest values outside 1 to 1000. They are kept as text because each one goes unchanged
  // into the scene name, the JSON and the expected message.
  for (const char* columns : {"2147483623", "0", "1001"}) {
    SCOPED_TRACE(columns);
    const std::string scene = std::string("grid_columns_") + columns;
    WriteScene(scene,
               std::string(R"({"objects": [{"name": "canvas", "children": [{"name": "board", )"
                           R"("components": [{"type": "GridLayout", "columns": )") +
                   columns + "}]}]}]}");
    EXPECT_THAT(LoadError(engine, scene),
                HasSubstr(scene + std::string(".json: canvas/board: GridLayout: field "
                                      "'columns' must be an integer from 1 to 1000, got ") +
                          columns));
  }
}

TEST_F(EngineSceneLoader, UnknownTextAlignmentIsRejected) {
  WriteScene("align", R"({"objects": [{"name": "txtTitle", "components": [
      {"type": "Text", "align": "middle"}]}]})");
  const std::string message = LoadError(engine, "align");
  EXPECT_THAT(message, HasSubstr("align.json: txtTitle: Text: field 'align'"));
  // The message must list the accepted words, so that whoever wrote "middle" can correct the scene
  // from the message alone.
  EXPECT_THAT(message, HasSubstr("\"left\", \"center\" or \"right\""));
}

TEST_F(EngineSceneLoader, SceneNamesMustBePlain) {
  // These cover an empty name, a step up to the parent folder, a subfolder, a leading dot and a
  // backslash. If one were accepted, the message would be a different one or "(no error)", and the
  // match would fail.
  for (const char* name : {"", "../lifecycle", "sub/lifecycle", ".hidden", "a\\b"})
    EXPECT_THAT(LoadError(engine, name), HasSubstr("is not a plain name")) << name;
}

TEST_F(EngineSceneLoader, FailedLoadLeavesTheShownSceneInPlace) {
  engine.LoadSceneNow("lifecycle");
  // The scene name alone could not tell a kept scene from one that was loaded afresh. The handle
  // can, since it follows this particular object A.
  engine::Handle<Object> a = Obj("A").handle();
  EXPECT_THROW(engine.LoadSceneNow("bad_ref_none"), SceneError);
  EXPECT_EQ(engine.activeSceneName(), "lifecycle");
  EXPECT_TRUE(a.alive());

  // A deferred load cannot throw into a handler: it logs one line and keeps the scene.
  engine::MemoryLog log(engine.log());
  // The bad load is requested inside an input handler, which the tap on B below sets off.
  On("B.Down", [this](Probe&) { engine.LoadScene("bad_unknown_type"); });
  headless.Tap("B");
  EXPECT_EQ(engine.activeSceneName(), "lifecycle");
  EXPECT_TRUE(a.alive());
  // The count shows that the failure is logged once, and the ASSERT guards the index on the next
  // line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], HasSubstr("bad_unknown_type.json: canvas/panel"));
}

// A scene is parsed once per engine, but a file that changed is read as it is now, even when
// its size and time stamp are the same.
TEST_F(EngineSceneLoader, ReloadSeesTheFileAsItIsNow) {
  // "aaaa" and "bbbb" have the same length, so the rewrite below leaves the file size as it was.
  // Keep them equal if the names change.
  WriteScene("again", R"({"objects": [{"name": "aaaa"}]})");
  engine.LoadSceneNow("again");
  EXPECT_EQ(engine.Find("aaaa").size(), 1u);
  // Loading the unchanged file again must replace the old objects: a second match would mean both
  // sets are present.
  engine.LoadSceneNow("again");
  EXPECT_EQ(engine.Find("aaaa").size(), 1u);

  WriteScene("again", R"({"objects": [{"name": "bbbb"}]})");
  engine.LoadSceneNow("again");
  EXPECT_TRUE(engine.Find("aaaa").empty());
  EXPECT_EQ(engine.Find("bbbb").size(), 1u);

  // The list and the outer object are left open. The text is 29 characters long, so the parser
  // notices at column 30, just past its end.
  WriteScene("again", R"({"objects": [{"name": "bbbb"})");
  EXPECT_THAT(LoadError(engine, "again"), HasSubstr("again.json: line 1, column 30: not valid JSON"));
  // The same text as before the broken version. It must load again, so a failed parse may not
  // stick to the scene name.
  WriteScene("again", R"({"objects": [{"name": "bbbb"}]})");
  EXPECT_EQ(LoadError(engine, "again"), "(no error)");
  // With the file gone, what was parsed earlier must not be used in its place.
  std::filesystem::remove(engine.sceneDir() + "/again.json");
  EXPECT_THAT(LoadError(engine, "again"), HasSubstr("again.json: cannot be read"));
}

}  // namespace
