// Declaring the fields of a component that scene data sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/types.h"

namespace engine {

// A button action bound in scene data: a method of a component on some object.
struct PersistentCall {
  Handle<Object> target;
  std::string component;
  std::string method;
};

// Components call these from Bind(); the scene loader fills them from the scene file.
// Plain values are optional (the member keeps its default); references are required.
class FieldBinder {
 public:
  virtual ~FieldBinder() = default;
  virtual void Field(const char* name, std::string& value) = 0;
  // An integer field with the range it must lie in (both ends included).
  virtual void Field(const char* name, int& value, int lo, int hi) = 0;
  virtual void Field(const char* name, float& value) = 0;
  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, Color& value) = 0;
  virtual void Field(const char* name, Vec2& value) = 0;
  virtual void Field(const char* name, std::vector<std::string>& value) = 0;
  virtual void Calls(const char* name, std::vector<PersistentCall>& value) = 0;
  // A reference to an object, given in the scene file as a path of names.
  virtual void Ref(const char* name, Handle<Object>& value) = 0;
  // Reports a value read into a field that the component cannot take; the scene loader fails
  // with the file, the object path and `what` ("must be \"left\" or \"right\"").
  virtual void Invalid(const char* /*name*/, const std::string& /*what*/) {}

  // A reference to the component of type T on the object at the given path.
  template <class T>
  void Ref(const char* name, Handle<T>& value) {
    RefComponent(name, TypeLabel<T>(), [&value](Object& object) {
      T* c = object.GetComponent<T>();
      if (c == nullptr) return false;
      value = c->template Self<T>();
      return true;
    });
  }

 protected:
  virtual void RefComponent(const char* name, const std::string& type,
                            std::function<bool(Object&)> assign) = 0;

 private:
  template <class T>
  static std::string TypeLabel() {
    return T::kTypeName;
  }
};

}  // namespace engine
