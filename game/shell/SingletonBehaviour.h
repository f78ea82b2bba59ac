#pragma once
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// Base of every manager component with one live instance, reached from any
// code through Instance(). The slot is lazy: the first lookup takes the first
// live, active component of type T that the object search reports.
template <class T>
class SingletonBehaviour : public Behaviour {
 public:
  // Logs "<T> is nothing." at error level when there is none.
  static T* Instance() {
    FindInstance();
    T* t = instance().Get();
    if (!t) Log::Error(ComponentRegistry::Of<T>()->name + " is nothing.");
    return t;
  }
  static bool ExistsInstance() {
    FindInstance();
    return static_cast<bool>(instance());
  }

  void OnDestroy() override {
    if (instance().id() == GetInstanceID()) instance().Reset();
  }

 protected:
  // True when this component is a duplicate; it then removes itself alone.
  bool CheckInstance() {
    T* registered = Instance();
    if (registered == static_cast<T*>(this)) return false;
    Object::Destroy(this);
    return true;
  }

 private:
  static Ref<T>& instance() {
    static Ref<T> slot;
    return slot;
  }
  // The slot is a weak handle, so a destroyed instance reads as empty here
  // even if its destruction handler never ran.
  static void FindInstance() {
    if (instance() || !Engine::HasCurrent()) return;
    instance() = Engine::Current().FindObjectOfType<T>();
  }
};
