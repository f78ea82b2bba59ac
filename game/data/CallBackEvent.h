#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;

// An event with one scene-object argument. Content wires it to methods of
// components ({"target": {"ref": ..., "component": ...}, "method": "Name"};
// the method takes no parameter, or a text that receives the object's name);
// code adds listeners that get the object itself.
class CallBackEvent {
 public:
  struct PersistentCall {
    Ref<Component> target;
    std::string method;
    template <class F>
    static void Fields(F& f) {
      f.Add("target", &PersistentCall::target);
      f.Add("method", &PersistentCall::method);
    }
  };

  std::vector<PersistentCall> calls;

  void AddListener(std::function<void(GameObject*)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke(GameObject* argument) const;

  template <class F>
  static void Fields(F& f) {
    f.Add("calls", &CallBackEvent::calls);
  }

 private:
  std::vector<std::function<void(GameObject*)>> listeners_;
};
