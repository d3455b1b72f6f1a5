/*
 * Maintains the object tree and derives activity, paths and screen rectangles from it. Parents own
 * their children and components through shared pointers, while the links back up are bare pointers
 * that AddChild and AddComponent set. Activity and rectangles are not cached: each call walks the
 * ancestors again, and rectangles also need a current engine for the screen's size and scale.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace engine {

Engine& Component::engine() const {
  if (engine_ == nullptr)
    throw std::logic_error("component " + type_name_ + " asked for its engine outside any scene");
  return *engine_;
}

void Component::StartRoutine(Routine routine) {
  Engine::Current().StartRoutine(*this, std::move(routine));
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o != nullptr; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Without a current engine only the flag changes, so a tree can be prepared before one exists.
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  engine.Touch();
  // Under a hidden ancestor the object is still inactive, so this call awakens nothing.
  if (active && in_scene_ && activeInHierarchy()) engine.Awaken(*this);
}

void Object::AddChild(const std::shared_ptr<Object>& child) {
  if (child->parent_ != nullptr) {
    auto& siblings = child->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  }
  child->parent_ = this;
  // Adding a child to the parent it already has moves it to the end, which can change its grid
  // slot.
  children_.push_back(child);
}

void Object::AddComponent(const std::shared_ptr<Component>& component) {
  component->owner_ = this;
  // A weak reference, so that the component does not keep itself alive; Self builds its handles
  // from it.
  component->self_ = component;
  components_.push_back(component);
}

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* o = parent_; o != nullptr; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

bool Object::EndsWithPath(const std::vector<std::string_view>& names) const {
  const Object* o = this;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (o == nullptr || o->name_ != *it) return false;
    o = o->parent_;
  }
  return true;
}

bool Object::IsBelowPath(const std::vector<std::string_view>& names) const {
  // The empty case must leave here, since back() and the std::next below need at least one name.
  if (names.empty() || name_ != names.back()) return false;
  // The nearest ancestor of each name leaves the most room for the names above it.
  const Object* o = parent_;
  for (auto it = std::next(names.rbegin()); it != names.rend(); ++it) {
    while (o != nullptr && o->name_ != *it) o = o->parent_;
    if (o == nullptr) return false;
    o = o->parent_;
  }
  return true;
}

// The names are views into the caller's text, which must outlive them. Empty steps are kept:
// "a//b" gives "a", "" and "b", and an empty path gives one empty name.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> names;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    names.push_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return names;
}

Rect Object::ScreenRect() const {
  const Screen& screen = Engine::Current().screen();
  const float scale = screen.scale();
  if (parent_ == nullptr) {
    Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    if (layout.stretch) return whole;
    // At scale 1 on a 750 x 1334 screen, the default anchor with pos (0, 100) puts the centre at
    // (375, 767); a size of 100 x 100 then starts at (325, 717).
    Vec2 c{whole.w * layout.anchor.x + layout.pos.x * scale,
           whole.h * layout.anchor.y + layout.pos.y * scale};
    float w = layout.size.x * scale, h = layout.size.y * scale;
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  }
  return ScreenRectIn(parent_->ScreenRect());
}

Rect Object::ScreenRectIn(const Rect& parent) const {
  if (parent_ == nullptr) return ScreenRect();
  const float scale = Engine::Current().screen().scale();
  if (const auto* grid = parent_->GetComponent<GridLayout>()) {
    // Hidden siblings take no slot: with the second of three children hidden, the third gets index
    // 1 of 2.
    int index = 0, count = 0;
    for (const auto& sibling : parent_->children_) {
      if (!sibling->active_) continue;
      if (sibling.get() == this) index = count;
      ++count;
    }
    // A hidden child was not counted and has no slot, so it falls through to the plain layout
    // below.
    if (active_) {
      // The grid gives the slot; the child's own offset nudges it from there (a shake, say).
      Rect slot = grid->CellRect(parent, scale, index, count);
      slot.x += layout.pos.x * scale;
      slot.y += layout.pos.y * scale;
      return slot;
    }
  }
  if (layout.stretch) return parent;
  Vec2 c{parent.x + parent.w * layout.anchor.x + layout.pos.x * scale,
         parent.y + parent.h * layout.anchor.y + layout.pos.y * scale};
  float w = layout.size.x * scale, h = layout.size.y * scale;
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

// The copy has no parent and belongs to no scene. Its components begin with no engine and with
// awoken_ and started_ false, because Component's copy constructor carries over only type_name_
// from the base.
std::shared_ptr<Object> Object::CloneTree() const {
  auto copy = std::make_shared<Object>(name_);
  copy->active_ = active_;
  copy->layout = layout;
  for (const auto& c : components_) copy->AddComponent(c->Clone());
  for (const auto& child : children_) copy->AddChild(child->CloneTree());
  return copy;
}

}  // namespace engine
