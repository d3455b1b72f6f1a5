// Liveness-checked handles: a handle to a destroyed object or component reads as empty.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: an empty handle reads naturally as nullptr
  explicit Handle(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : p_(other.weak()) {}  // NOLINT: upcasts are implicit

  // The target, or nullptr once it has been destroyed. The engine's tree owns it meanwhile.
  T* get() const { return p_.lock().get(); }
  bool alive() const { return !p_.expired(); }
  explicit operator bool() const { return alive(); }
  // Dereferencing a dead handle is a programming error that must not go unnoticed.
  T* operator->() const {
    T* p = get();
    if (p == nullptr) throw std::logic_error("use of an empty or destroyed handle");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { p_.reset(); }
  const std::weak_ptr<T>& weak() const { return p_; }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace engine
