#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/widgets.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

void CollectActive(Object& object, std::vector<Component*>& out) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components()) out.push_back(c.get());
  for (const auto& child : object.children()) CollectActive(*child, out);
}

void VisitTree(Object& object, const std::function<void(Object&)>& visit) {
  visit(object);
  // Copy: a visitor may not change the tree, but keep the walk safe if a child list grows.
  for (size_t i = 0; i < object.children().size(); ++i) VisitTree(*object.children()[i], visit);
}

// The object's pointer handlers, held for the call: a handler may add components as it runs.
std::vector<std::shared_ptr<PointerHandler>> PointerHandlersOf(const Object& object) {
  std::vector<std::shared_ptr<PointerHandler>> handlers;
  for (const auto& c : object.components())
    if (PointerHandler* h = c->pointerHandler()) handlers.emplace_back(c, h);
  return handlers;
}

// A component that never woke up (its object was never shown) has nothing to tear down.
void CallOnDestroy(Object& object) {
  for (const auto& c : object.components())
    if (c->awoken()) c->OnDestroy();
  for (const auto& child : object.children()) CallOnDestroy(*child);
}

}  // namespace

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) return nullptr;
  auto component = it->second();
  component->type_name_ = name;
  return component;
}

Engine::Engine() {
  if (g_current != nullptr) throw std::logic_error("only one engine may exist at a time");
  g_current = this;
  persistent_.name = "DontDestroyOnLoad";
  registry_.Add<Button>("Button");
  registry_.Add<Text>("Text");
  registry_.Add<Image>("Image");
  registry_.Add<LineRenderer>("LineRenderer");
  registry_.Add<GridLayout>("GridLayout");
  registry_.Add<AudioSource>("AudioSource");
}

Engine::~Engine() {
  // Free the scenes while this engine is still current: components may look at it as they go.
  routines_.clear();
  active_.reset();
  persistent_.roots.clear();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (g_current == nullptr) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

void Engine::LoadScene(const std::string& name) {
  pending_scene_ = name;
  scene_requested_ = true;
}

void Engine::LoadSceneNow(const std::string& name) {
  SwapInScene(std::make_unique<Scene>(ReadScene(name)));
  Flush();
}

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  return active_ ? active_->name : none;
}

void Engine::SwapInScene(std::unique_ptr<Scene> scene) {
  if (active_) {
    for (const auto& root : active_->roots) CallOnDestroy(*root);
  }
  // The first scene of a run replaces nothing; only a change of scene counts as one.
  if (active_) scene_changed_us_ = now_us_;
  active_ = std::move(scene);
  for (const auto& root : active_->roots) Adopt(*root);
  // Every creation step of the scene runs before any start step.
  std::vector<Component*> components;
  for (const auto& root : active_->roots) CollectActive(*root, components);
  for (Component* c : components) {
    if (c->awoken_) continue;
    c->awoken_ = true;
    c->Awake();
  }
  for (Component* c : components) pending_starts_.push_back(c->self_);
  Touch();
}

void Engine::Adopt(Object& root) {
  VisitTree(root, [this](Object& o) {
    o.in_scene_ = true;
    for (const auto& c : o.components()) c->engine_ = this;
  });
}

void Engine::Awaken(Object& root) {
  std::vector<Component*> components;
  CollectActive(root, components);
  for (Component* c : components) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
  }
  for (Component* c : components)
    if (!c->started_) pending_starts_.push_back(c->self_);
}

void Engine::DontDestroyOnLoad(Object& object) {
  Object* root = &object;
  while (root->parent() != nullptr) root = root->parent();
  if (!active_) return;
  auto& roots = active_->roots;
  auto it =
      std::find_if(roots.begin(), roots.end(), [root](const auto& r) { return r.get() == root; });
  if (it == roots.end()) return;  // already kept, or not in the shown scene
  persistent_.roots.push_back(*it);
  roots.erase(it);
}

std::shared_ptr<Object> Engine::Instantiate(const Object& original, Object& parent) {
  auto clone = original.CloneTree();
  parent.AddChild(clone);
  if (parent.in_scene_) {
    Adopt(*clone);
    if (clone->activeInHierarchy()) Awaken(*clone);
  }
  Touch();
  return clone;
}

void Engine::Destroy(Object& object) {
  if (object.pending_destroy_) return;
  VisitTree(object, [](Object& o) { o.pending_destroy_ = true; });
  pending_destroys_.push_back(object.handle());
}

void Engine::DestroyNow(Object& object) {
  CallOnDestroy(object);
  std::shared_ptr<Object> keep = object.shared_from_this();
  if (Object* parent = object.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    object.parent_ = nullptr;
  } else {
    for (auto* roots : {active_ ? &active_->roots : nullptr, &persistent_.roots}) {
      if (roots == nullptr) continue;
      roots->erase(std::remove(roots->begin(), roots->end(), keep), roots->end());
    }
  }
  Touch();
}

bool Engine::Flush() {
  bool any = false;
  for (int round = 0; round < 1000; ++round) {
    bool did = false;
    auto starts = std::move(pending_starts_);
    pending_starts_.clear();
    for (const auto& weak : starts) {
      auto c = weak.lock();
      if (!c || c->started_) continue;
      Object& o = c->object();
      if (o.pending_destroy_ || !o.activeInHierarchy()) continue;
      c->started_ = true;
      c->Start();
      did = true;
    }
    auto destroys = std::move(pending_destroys_);
    pending_destroys_.clear();
    for (const auto& handle : destroys) {
      if (Object* o = handle.get()) {
        DestroyNow(*o);
        did = true;
      }
    }
    if (scene_requested_) {
      scene_requested_ = false;
      try {
        SwapInScene(std::make_unique<Scene>(ReadScene(pending_scene_)));
      } catch (const SceneError& e) {
        log_.Error(e.what());
      }
      did = true;
    }
    if (!did) return any;
    any = true;
  }
  log_.Error("engine: start steps, destroys or scene loads keep asking for more; stopped");
  return true;
}

std::vector<Object*> Engine::Find(std::string_view path, bool activeOnly) const {
  const std::vector<std::string_view> names = SplitPath(path);
  std::vector<Object*> found;
  ForEachObject([&](Object& o) {
    if (activeOnly && (!o.activeInHierarchy() || o.pendingDestroy())) return;
    if (o.IsBelowPath(names)) found.push_back(&o);
  });
  return found;
}

void Engine::ForEachObject(const std::function<void(Object&)>& visit) const {
  for (const auto& root : persistent_.roots) VisitTree(*root, visit);
  if (active_)
    for (const auto& root : active_->roots) VisitTree(*root, visit);
}

void Engine::StartRoutine(Component& owner, Routine routine) {
  const auto wait = static_cast<int64_t>(std::llround(static_cast<double>(routine.seconds) * 1e6));
  routines_.push_back({owner.self_, now_us_ + std::max<int64_t>(wait, 0), routine_order_++,
                       std::move(routine.work)});
}

int64_t Engine::nextRoutineDueMicros() const {
  int64_t next = -1;
  for (const auto& r : routines_)
    if (!r.owner.expired() && (next < 0 || r.due < next)) next = r.due;
  return next;
}

void Engine::Frame(int64_t dtMicros) {
  now_us_ += std::max<int64_t>(dtMicros, 0);
  // Copy: a hook may remove itself while it runs; one removed by an earlier hook is skipped.
  auto hooks = frame_hooks_;
  for (const auto& [id, hook] : hooks)
    if (frame_hooks_.count(id) != 0) hook();
  Flush();
  // A routine that a routine starts runs in the same frame once due, so steps chained with no
  // wait between them run at once. One that keeps restarting itself with no wait must still
  // let the frame end: past a bound, routines started from then on wait for the next frame.
  constexpr int kMaxChainedRuns = 10000;
  const uint64_t started_before = routine_order_;
  uint64_t run_below = UINT64_MAX;
  int chained_runs = 0;
  while (true) {
    std::erase_if(routines_, [](const PendingRoutine& r) { return r.owner.expired(); });
    auto due = routines_.end();
    for (auto it = routines_.begin(); it != routines_.end(); ++it)
      if (it->order < run_below && it->due <= now_us_ &&
          (due == routines_.end() || it->due < due->due ||
           (it->due == due->due && it->order < due->order)))
        due = it;
    if (due == routines_.end()) break;
    if (due->order >= started_before && ++chained_runs == kMaxChainedRuns) {
      log_.Error("engine: routines keep starting routines with no wait; the rest run next frame");
      run_below = routine_order_;
    }
    PendingRoutine routine = std::move(*due);
    routines_.erase(due);
    if (auto owner = routine.owner.lock()) {
      routine.work();
      Touch();
      Flush();
    }
  }
}

int Engine::AddFrameHook(std::function<void()> hook) {
  int id = next_hook_id_++;
  frame_hooks_[id] = std::move(hook);
  return id;
}

void Engine::RemoveFrameHook(int id) {
  frame_hooks_.erase(id);
}

std::vector<Engine::PlacedTarget> Engine::PlaceTargets() const {
  // One walk down the tree in ForEachObject's order, passing over hidden subtrees whole and
  // working out each rectangle on the way to a target once.
  struct Placed {
    const Object& object;
    const Placed* parent;
    mutable std::optional<Rect> rect;
    Rect Get() const {
      if (!rect)
        rect = parent != nullptr ? object.ScreenRectIn(parent->Get()) : object.ScreenRect();
      return *rect;
    }
  };
  std::vector<PlacedTarget> targets;
  auto visit = [&](auto& self, Object& o, const Placed* parent) -> void {
    if (!o.activeSelf()) return;  // its children are hidden with it
    const Placed here{o, parent, std::nullopt};
    bool target = false;
    for (const auto& c : o.components())
      if (c->IsRaycastTarget() || c->HandlesPointer()) target = true;
    if (target && !o.pendingDestroy())
      targets.push_back({&o, here.Get(), o.layout.hit == Layout::Hit::Circle});
    for (size_t i = 0; i < o.children().size(); ++i) self(self, *o.children()[i], &here);
  };
  for (const auto& root : persistent_.roots) visit(visit, *root, nullptr);
  if (active_)
    for (const auto& root : active_->roots) visit(visit, *root, nullptr);
  return targets;
}

Object* Engine::TopAt(const std::vector<PlacedTarget>& targets, Vec2 p) {
  Object* top = nullptr;
  for (const PlacedTarget& t : targets) {
    const Rect& r = t.rect;
    bool hit = r.Contains(p);
    if (hit && t.circle) {
      const Vec2 c = r.center();
      const float radius = std::min(r.w, r.h) * 0.5f;
      const float dx = p.x - c.x, dy = p.y - c.y;
      hit = dx * dx + dy * dy <= radius * radius;
    }
    if (hit) top = t.object;
  }
  return top;
}

Object* Engine::PointerTargetAt(Vec2 p) const {
  return TopAt(PlaceTargets(), p);
}

void Engine::SendEnter(Object* target) {
  hover_target_ = target != nullptr ? target->handle() : Handle<Object>();
  if (target == nullptr) return;
  for (const auto& h : PointerHandlersOf(*target)) h->OnPointerEnter();
}

void Engine::PointerDown(Vec2 p) {
  Touch();
  // A press that comes while another is held (a second finger, a script) first ends the held one
  // where it began, without a click: every press gets its one release, so a drag it started is
  // never left open under a panel.
  if (press_target_.alive()) PointerDrop();
  Object* target = PointerTargetAt(p);
  if (target != hover_target_.get()) SendEnter(target);
  press_target_ = target != nullptr ? target->handle() : Handle<Object>();
  if (target != nullptr)
    for (const auto& h : PointerHandlersOf(*target)) h->OnPointerDown();
  Flush();
}

void Engine::PointerDrop() {
  Object* held = press_target_.get();
  press_target_.reset();
  if (held != nullptr) Touch();
  if (held != nullptr && held->activeInHierarchy() && !held->pendingDestroy())
    for (const auto& h : PointerHandlersOf(*held)) h->OnPointerUp();
  Flush();
}

void Engine::PointerMove(Vec2 p) {
  Object* target = nullptr;
  if (pointer_steps_ > 0) {
    // An enter touches the revision: the next step places the targets again.
    if (!placed_ || placed_->revision != revision_)
      placed_ = PlacedTargets{revision_, PlaceTargets()};
    target = TopAt(placed_->targets, p);
  } else {
    target = PointerTargetAt(p);
  }
  if (target != hover_target_.get()) {
    Touch();
    SendEnter(target);
  }
  if (Flush()) placed_.reset();
}

void Engine::PointerUp(Vec2 p) {
  Touch();
  Object* origin = press_target_.get();
  press_target_.reset();
  // A press target hidden since the press is like any hidden object: it gets nothing.
  if (origin != nullptr && origin->activeInHierarchy() && !origin->pendingDestroy()) {
    Object* under = PointerTargetAt(p);
    Handle<Object> keep = origin->handle();
    for (const auto& h : PointerHandlersOf(*origin)) h->OnPointerUp();
    if (under == origin && keep.alive()) {
      auto* button = origin->GetComponent<Button>();
      if (button != nullptr && button->interactable) button->Click();
    }
  }
  Flush();
}

bool Engine::KeyDown(Key key) {
  Touch();
  bool taken = false;
  {
    // Held for the calls (a handler may hide objects as it runs), and let go before the flush:
    // a scene change must free the old scene's components.
    std::vector<std::shared_ptr<Component>> handlers;
    ForEachObject([&](Object& o) {
      if (!o.activeInHierarchy() || o.pendingDestroy()) return;
      for (const auto& c : o.components())
        if (c->keyHandler() != nullptr) handlers.push_back(c);
    });
    for (auto it = handlers.rbegin(); it != handlers.rend() && !taken; ++it)
      taken = (*it)->keyHandler()->OnKeyDown(key);
  }
  Flush();
  return taken;
}

}  // namespace engine
