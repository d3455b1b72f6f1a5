// Shared helpers for the engine tests: recording components, a temporary scene folder and a
// fixture that owns the one engine of a test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/binder.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/widgets.h"

namespace engine_test {

// Every lifecycle and pointer event of a Probe, as "object.Event", in the order they happened.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// The events whose text starts with the prefix (an object name and dot, say).
inline std::vector<std::string> EventsOf(std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& e : Events())
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  return out;
}

inline int CountEvent(std::string_view event) {
  int n = 0;
  for (const auto& e : Events()) n += e == event ? 1 : 0;
  return n;
}

// Records its lifecycle and pointer events; a test reacts to one by name ("btn.Down").
class Probe : public engine::ComponentOf<Probe>, public engine::PointerHandler {
 public:
  static constexpr const char* kTypeName = "Probe";
  using Reaction = std::function<void(Probe&)>;

  // What to do right after the named event is recorded, keyed by "object.Event".
  static std::map<std::string, Reaction>& Reactions() {
    static std::map<std::string, Reaction> reactions;
    return reactions;
  }

  void Awake() override { Record("Awake"); }
  void Start() override { Record("Start"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnPointerDown() override { Record("Down"); }
  void OnPointerEnter() override { Record("Enter"); }
  void OnPointerUp() override { Record("Up"); }
  void Bind(engine::FieldBinder& b) override { b.Field("tag", tag); }
  // "Bump" is what scene data binds buttons to.
  std::function<void()> Method(std::string_view name) override {
    if (name == "Bump") return [this] { Record("Bump"); };
    return {};
  }

  // Names events after the tag when one is set, else after the object.
  std::string label() const { return tag.empty() ? object().name() : tag; }
  void Record(const std::string& event) {
    const std::string key = label() + "." + event;
    Events().push_back(key);
    auto it = Reactions().find(key);
    if (it != Reactions().end()) {
      Reaction reaction = it->second;  // a reaction may change the table
      reaction(*this);
    }
  }

  std::string tag;
};

// A run-wide controller: the first instance keeps the static handle and survives scene
// changes; a later duplicate destroys its own object.
class Keeper : public engine::ComponentOf<Keeper> {
 public:
  static constexpr const char* kTypeName = "Keeper";
  static engine::Handle<Keeper>& Inst() {
    static engine::Handle<Keeper> inst;
    return inst;
  }
  void Awake() override {
    if (Inst()) {
      engine::Engine::Current().Destroy(object());
      return;
    }
    Inst() = Self<Keeper>();
    engine::Engine::Current().DontDestroyOnLoad(object());
  }
  void Start() override { ++starts; }
  int starts = 0;
};

// A reference to any object.
class ObjectRef : public engine::ComponentOf<ObjectRef> {
 public:
  static constexpr const char* kTypeName = "ObjectRef";
  void Bind(engine::FieldBinder& b) override { b.Ref("target", target); }
  engine::Handle<engine::Object> target;
};

// A reference to a Button on some object.
class ButtonRef : public engine::ComponentOf<ButtonRef> {
 public:
  static constexpr const char* kTypeName = "ButtonRef";
  void Bind(engine::FieldBinder& b) override { b.Ref("button", button); }
  engine::Handle<engine::Button> button;
};

// One field of every kind that scene data can set.
class Fields : public engine::ComponentOf<Fields> {
 public:
  static constexpr const char* kTypeName = "Fields";
  void Bind(engine::FieldBinder& b) override {
    b.Field("s", s);
    b.Field("i", i, INT32_MIN, INT32_MAX);
    b.Field("f", f);
    b.Field("b", flag);
    b.Field("c", c);
    b.Field("v", v);
    b.Field("list", list);
    b.Calls("calls", calls);
  }
  std::string s;
  int i = 0;
  float f = 0;
  bool flag = false;
  engine::Color c;
  engine::Vec2 v;
  std::vector<std::string> list;
  std::vector<engine::PersistentCall> calls;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "engine_test_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& file, const std::string& text) const {
    std::ofstream out(path_ / file, std::ios::binary | std::ios::trunc);
    out << text;
  }

 private:
  std::filesystem::path path_;
};

// The scene fixtures kept beside the tests.
inline std::string FixtureSceneDir() {
  return std::string(LEXITRAIL_SOURCE_DIR) + "/tests/engine_scenes";
}

// Owns the engine of one test, with the test component types registered and the scene folder
// pointing at the fixtures.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : headless(engine) {
    Events().clear();
    Probe::Reactions().clear();
    Keeper::Inst().reset();
    engine.registry().Add<Probe>("Probe");
    engine.registry().Add<Keeper>("Keeper");
    engine.registry().Add<ObjectRef>("ObjectRef");
    engine.registry().Add<ButtonRef>("ButtonRef");
    engine.registry().Add<Fields>("Fields");
    engine.SetSceneDir(FixtureSceneDir());
    engine.random().Seed(1);
  }
  ~EngineTest() override {
    Probe::Reactions().clear();
    Keeper::Inst().reset();
  }

  // The one active object at the path; fails the test when there is none or more than one.
  engine::Object& Obj(std::string_view path) { return headless.Find(path); }
  template <class T>
  T& Comp(std::string_view path) {
    T* c = Obj(path).GetComponent<T>();
    if (c == nullptr) throw std::logic_error("no such component on " + std::string(path));
    return *c;
  }
  // Reacts to an event of a Probe ("name.Event").
  void On(const std::string& event, Probe::Reaction reaction) {
    Probe::Reactions()[event] = std::move(reaction);
  }
  // Writes a scene into a temporary folder and points the engine at it.
  void WriteScene(const std::string& name, const std::string& json) {
    if (!temp_) temp_ = std::make_unique<TempDir>();
    temp_->Write(name + ".json", json);
    engine.SetSceneDir(temp_->path().string());
  }

  engine::Engine engine;
  engine::Headless headless;

 private:
  std::unique_ptr<TempDir> temp_;
};

}  // namespace engine_test
