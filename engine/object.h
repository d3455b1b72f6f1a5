// Scene objects and the components that give them behaviour.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/types.h"

namespace engine {

class Engine;
class FieldBinder;
class Object;

// A timed step: waits `seconds` on the engine clock, then runs `work` once on the main thread.
struct Routine {
  float seconds = 0;
  std::function<void()> work;
};

// Receives pointer events routed to its object (see Engine's pointer routing).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerUp() {}
};

// Behaviour attached to an object. The engine calls Awake when the object first becomes active
// in a loaded scene (or is cloned active), and Start once, at the end of that event, before the
// next frame.
class Component {
 public:
  Component() = default;
  Component(const Component& other) : type_name_(other.type_name_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Creation step.
  virtual void Awake() {}
  // Start step.
  virtual void Start() {}
  // Called when the object is destroyed, for components that have run their creation step.
  virtual void OnDestroy() {}
  // Declares the fields that scene data sets.
  virtual void Bind(FieldBinder&) {}
  // A method that scene data may bind a button to, or an empty function.
  virtual std::function<void()> Method(std::string_view) { return {}; }
  // A true copy for cloning templates.
  virtual std::shared_ptr<Component> Clone() const = 0;
  // Whether a pointer press on the object stops here.
  virtual bool IsRaycastTarget() const { return false; }
  // What the component is, for ComponentAs: its type's key (ComponentOf gives each type one),
  // and itself as a pointer or key handler when it is one. (The web build is made without the
  // compiler's run-time type information, whose type names and tables are a good part of the
  // module.)
  virtual const void* typeKey() const = 0;
  virtual PointerHandler* pointerHandler() { return nullptr; }
  virtual KeyHandler* keyHandler() { return nullptr; }
  // Whether the component is a PointerHandler (known from its type alone).
  virtual bool HandlesPointer() const { return false; }

  Object& object() const { return *owner_; }
  // The engine whose scene holds the component (shown or hidden): its clock, services and
  // scenes. Set when the scene loads or the object is cloned into it; a component of a template
  // or of an object outside any scene has none (throws std::logic_error).
  Engine& engine() const;
  const std::string& type_name() const { return type_name_; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  // A liveness-checked handle to this component.
  template <class T>
  Handle<T> Self() const {
    return Handle<T>(std::static_pointer_cast<T>(self_.lock()));
  }
  // Starts a timed routine that ends with this component.
  void StartRoutine(Routine routine);

 private:
  friend class Object;
  friend class Engine;
  friend class ComponentRegistry;
  Object* owner_ = nullptr;
  Engine* engine_ = nullptr;  // set when its object joins a scene
  std::weak_ptr<Component> self_;
  std::string type_name_;
  bool awoken_ = false;
  bool started_ = false;
};

// Implements Clone and the type queries for a component type T (class T : public
// ComponentOf<T>, and perhaps PointerHandler or KeyHandler; nothing derives from T itself).
template <class T>
class ComponentOf : public Component {
 public:
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<T>(static_cast<const T&>(*this));
  }
  static const void* TypeKey() { return &type_key_; }
  const void* typeKey() const override { return TypeKey(); }
  bool HandlesPointer() const override { return std::is_base_of_v<PointerHandler, T>; }
  PointerHandler* pointerHandler() override {
    if constexpr (std::is_base_of_v<PointerHandler, T>)
      return static_cast<T*>(this);
    else
      return nullptr;
  }
  KeyHandler* keyHandler() override {
    if constexpr (std::is_base_of_v<KeyHandler, T>)
      return static_cast<T*>(this);
    else
      return nullptr;
  }

 private:
  // One per component type; only its address is used.
  inline static char type_key_ = 0;
};

// The component as a T (a component type, PointerHandler or KeyHandler), or nullptr when it is
// not one.
template <class T>
T* ComponentAs(Component* c) {
  if (c == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, PointerHandler>) {
    return c->pointerHandler();
  } else if constexpr (std::is_same_v<T, KeyHandler>) {
    return c->keyHandler();
  } else {
    static_assert(std::is_base_of_v<ComponentOf<T>, T>,
                  "a component type is class T : public ComponentOf<T>");
    return c->typeKey() == T::TypeKey() ? static_cast<T*>(c) : nullptr;
  }
}
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<T>(const_cast<Component*>(c));
}

// Where an object sits inside its parent, in reference pixels of a 750 x 1334 screen.
struct Layout {
  enum class Hit { Rect, Circle };
  Vec2 anchor{0.5f, 0.5f};  // point of the parent's rectangle, 0..1 from its bottom-left
  Vec2 pos;              // offset of the object's centre from the anchor (in a grid: from its slot)
  Vec2 size{100, 100};   // width and height
  bool stretch = false;  // fill the parent's rectangle, ignoring anchor, pos and size
  Hit hit = Hit::Rect;   // Circle: only the centred inscribed circle takes pointer presses
};

// "a/b/c" as its names: {"a", "b", "c"}.
std::vector<std::string_view> SplitPath(std::string_view path);

class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(std::string name) : name_(std::move(name)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Shows or hides the object with its children. The first activation inside a scene runs the
  // creation steps of the components that now become active.
  void SetActive(bool active);

  Object* parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  // Appends a child; it is removed from its former parent first.
  void AddChild(const std::shared_ptr<Object>& child);

  Layout layout;

  // The first component of type T on this object.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  // The first component of type T on this object or below it, depth first, hidden ones included.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    AddComponent(c);
    return *c;
  }
  void AddComponent(const std::shared_ptr<Component>& component);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  Handle<Object> handle() { return Handle<Object>(shared_from_this()); }
  // Names from the root down, joined by "/".
  std::string Path() const;
  // True when the object's own name and its ancestors' names end with `names` ("a/b" split).
  bool EndsWithPath(const std::vector<std::string_view>& names) const;
  // True when the object's own name is the last of `names` and the others name its ancestors in
  // order, each step at any depth: "canvasRequests/btnOK" matches canvasRequests/panel/btnOK.
  bool IsBelowPath(const std::vector<std::string_view>& names) const;
  // True between Destroy and the end of the event, when the object goes.
  bool pendingDestroy() const { return pending_destroy_; }
  // True for objects of a loaded scene (not templates).
  bool inScene() const { return in_scene_; }

  // The object's rectangle on screen, in pixels from the bottom-left corner.
  Rect ScreenRect() const;
  // The same, given its parent's ScreenRect (a walk down the tree has it already).
  Rect ScreenRectIn(const Rect& parent) const;
  // The centre of ScreenRect: the object's position on screen.
  Vec2 ScreenPosition() const { return ScreenRect().center(); }

  // A deep copy: name, layout, active flag, components and children.
  std::shared_ptr<Object> CloneTree() const;

 private:
  friend class Engine;
  std::string name_;
  bool active_ = true;
  bool pending_destroy_ = false;
  bool in_scene_ = false;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
