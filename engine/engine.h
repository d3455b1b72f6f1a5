// The engine: scenes of objects, the virtual clock and timed routines, pointer routing, and
// the services a frontend plugs in. A component reaches the engine of its scene through its
// engine(); one engine exists at a time, and the few static helpers that have no component to
// ask (the game's shared tables and store operations) find it through Engine::Current().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/keys.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/services.h"

namespace engine {

// The largest scene file read: the biggest of the game's is about 33 KB.
inline constexpr std::uintmax_t kMaxSceneFileBytes = 4 * 1024 * 1024;

// A scene file that cannot be loaded; the message names the file and the object path.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Scene {
  std::string name;
  std::string file;
  std::vector<std::shared_ptr<Object>> roots;
  std::vector<std::shared_ptr<Object>> templates;  // cloned by code, never shown themselves
};

// Makes components by the type names used in scene files.
class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;
  template <class T>
  void Add(const std::string& name) {
    factories_[name] = [] { return std::make_shared<T>(); };
  }
  // A new component of the named type, or nullptr for an unknown name.
  std::shared_ptr<Component> Create(const std::string& name) const;
  bool Has(const std::string& name) const { return factories_.count(name) != 0; }

 private:
  std::map<std::string, Factory> factories_;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that components talk to.
  static Engine& Current();
  static bool HasCurrent();

  // Services. The engine owns in-memory defaults; a frontend may plug in its own.
  Log& log() { return log_; }
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  ComponentRegistry& registry() { return registry_; }
  Screen& screen() { return screen_; }
  Camera& camera() { return camera_; }
  PrefsStore& prefs() { return *prefs_; }
  void SetPrefs(PrefsStore* prefs) { prefs_ = prefs != nullptr ? prefs : &default_prefs_; }
  AudioOutput& audio() { return *audio_; }
  void SetAudio(AudioOutput* audio) { audio_ = audio != nullptr ? audio : &default_audio_; }
  UrlOpener& urls() { return *urls_; }
  void SetUrlOpener(UrlOpener* urls) { urls_ = urls != nullptr ? urls : &default_urls_; }
  TextSharer& sharer() { return *sharer_; }
  void SetSharer(TextSharer* sharer) { sharer_ = sharer != nullptr ? sharer : &default_sharer_; }

  // What the program above the engine shares with its components (its configuration, say), one
  // object per type. The caller owns it and takes it back (nullptr) before it goes.
  template <class T>
  void Provide(T* service) {
    if (service != nullptr)
      provided_[ServiceKey<T>()] = service;
    else
      provided_.erase(ServiceKey<T>());
  }
  // The object provided for type T, or nullptr.
  template <class T>
  T* Provided() const {
    const auto it = provided_.find(ServiceKey<T>());
    return it != provided_.end() ? static_cast<T*>(it->second) : nullptr;
  }

  // Scenes. Scene "Name" is read from <scene dir>/Name.json.
  void SetSceneDir(std::string dir) { scene_dir_ = std::move(dir); }
  const std::string& sceneDir() const { return scene_dir_; }
  // Asks for a scene change at the end of the current event.
  void LoadScene(const std::string& name);
  // Loads a scene at once and runs its creation and start steps; throws SceneError.
  void LoadSceneNow(const std::string& name);
  // Reads a scene file into a scene that is not yet shown; throws SceneError.
  Scene ReadScene(const std::string& name) const;
  const std::string& activeSceneName() const;
  // When the shown scene took the place of another (engine microseconds); -1 while the first
  // scene of the run is still the one shown.
  int64_t sceneChangedMicros() const { return scene_changed_us_; }
  const Scene* activeScene() const { return active_.get(); }
  // The objects that survive scene changes.
  const Scene& persistentScene() const { return persistent_; }
  // Keeps a root object across scene changes.
  void DontDestroyOnLoad(Object& object);
  // Clones a template (or any object) as the last child of parent.
  std::shared_ptr<Object> Instantiate(const Object& original, Object& parent);
  // Destroys the object with its children at the end of the current event.
  void Destroy(Object& object);
  // Every object named by the last of the given names ("a/b" or "b") that lies below the others,
  // in order, each at any depth, in draw order.
  std::vector<Object*> Find(std::string_view path, bool activeOnly = true) const;
  // Visits every object of the shown scenes in draw order (persistent ones first).
  void ForEachObject(const std::function<void(Object&)>& visit) const;

  // Time, on a virtual clock that only frames advance.
  int64_t nowMicros() const { return now_us_; }
  double now() const { return static_cast<double>(now_us_) / 1e6; }
  void SetTargetFrameRate(int fps) { target_fps_ = fps; }
  int targetFrameRate() const { return target_fps_; }
  void StartRoutine(Component& owner, Routine routine);
  // When the earliest pending routine is due, or -1 when none is pending.
  int64_t nextRoutineDueMicros() const;
  int pendingRoutineCount() const { return static_cast<int>(routines_.size()); }
  // Runs one frame: advances the clock, runs the frame hooks, then every routine now due.
  void Frame(int64_t dtMicros);
  // Work to do at the start of every frame (an ad network's main-thread queue, say).
  int AddFrameHook(std::function<void()> hook);
  void RemoveFrameHook(int id);

  // Pointer routing, in screen pixels from the bottom-left corner. A press goes to the topmost
  // target under the pointer; moving into a target sends it an enter, pressed or not; a
  // release goes once to the target where the press began, unless that has been hidden since;
  // a press and release on the same button clicks it. Hidden objects get nothing. A press while
  // another is held first sends the held one its release. What covers the scene from outside
  // the engine (a full-screen ad) is the frontend's to keep presses from.
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  // Ends the held press where it began, without a click.
  void PointerDrop();
  // The topmost pointer target under the point, or nullptr.
  Object* PointerTargetAt(Vec2 p) const;
  // Held while a drag's small steps are sent one after another with nothing else run between
  // them: the moves keep the targets' places from one step to the next until something
  // changes (an enter, a start step, a destroy), instead of working them out for each step.
  class PointerSteps {
   public:
    explicit PointerSteps(Engine& engine) : engine_(engine) { ++engine_.pointer_steps_; }
    ~PointerSteps() {
      if (--engine_.pointer_steps_ == 0) engine_.placed_.reset();
    }
    PointerSteps(const PointerSteps&) = delete;
    PointerSteps& operator=(const PointerSteps&) = delete;

   private:
    Engine& engine_;
  };
  bool pointerPressed() const { return press_target_.alive(); }

  // Keys. A key goes to the active key handlers from the topmost object down, until one takes
  // it. True when one took it.
  bool KeyDown(Key key);

  // Applies what handlers asked for: start steps, destroys and scene loads. True when there
  // was any.
  bool Flush();
  // Grows whenever an event, frame hook or routine may have changed what is on screen.
  uint64_t revision() const { return revision_; }
  void Touch() { ++revision_; }

 private:
  friend class Object;
  // Marks the objects as the shown scene's and gives their components this engine.
  void Adopt(Object& root);
  void Awaken(Object& root);
  void SwapInScene(std::unique_ptr<Scene> scene);
  void DestroyNow(Object& object);
  void SendEnter(Object* target);
  // The shown pointer targets in the order presses look for them (the last one hit is on top),
  // with their places on screen.
  struct PlacedTarget {
    Object* object;
    Rect rect;
    bool circle;
  };
  std::vector<PlacedTarget> PlaceTargets() const;
  static Object* TopAt(const std::vector<PlacedTarget>& targets, Vec2 p);

  Log log_;
  Random random_;
  Resources resources_;
  ComponentRegistry registry_;
  Screen screen_;
  Camera camera_;
  MemoryPrefs default_prefs_;
  PrefsStore* prefs_ = &default_prefs_;
  RecordingAudio default_audio_;
  AudioOutput* audio_ = &default_audio_;
  RecordingUrlOpener default_urls_;
  UrlOpener* urls_ = &default_urls_;
  RecordingSharer default_sharer_;
  TextSharer* sharer_ = &default_sharer_;
  // One key per provided type (its address), without run-time type information.
  template <class T>
  static const void* ServiceKey() {
    static char key = 0;
    return &key;
  }
  std::map<const void*, void*> provided_;

  std::string scene_dir_ = "scenes";
  // Scene files parsed once and instantiated from the parsed tree while they stay unchanged.
  mutable std::shared_ptr<struct ParsedSceneFiles> parsed_scenes_;
  std::unique_ptr<Scene> active_;
  Scene persistent_;
  std::string pending_scene_;
  bool scene_requested_ = false;
  int64_t scene_changed_us_ = -1;
  std::vector<Handle<Object>> pending_destroys_;
  std::vector<std::weak_ptr<Component>> pending_starts_;

  struct PendingRoutine {
    std::weak_ptr<Component> owner;
    int64_t due;
    uint64_t order;
    std::function<void()> work;
  };
  std::vector<PendingRoutine> routines_;
  uint64_t routine_order_ = 0;
  int64_t now_us_ = 0;
  int target_fps_ = -1;
  std::map<int, std::function<void()>> frame_hooks_;
  int next_hook_id_ = 1;

  Handle<Object> press_target_;
  Handle<Object> hover_target_;
  uint64_t revision_ = 0;
  int pointer_steps_ = 0;  // PointerSteps held
  struct PlacedTargets {
    uint64_t revision;
    std::vector<PlacedTarget> targets;
  };
  std::optional<PlacedTargets> placed_;  // kept while PointerSteps are held
};

}  // namespace engine
