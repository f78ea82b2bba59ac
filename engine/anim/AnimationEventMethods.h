#pragma once
#include <functional>
#include <string>
#include <typeindex>

#include "engine/anim/AnimationEvent.h"

class Component;
class GameObject;

// Methods that take a whole AnimationEvent record (its text, int and float
// together). Methods with no or one plain parameter go in the component's
// field table instead (FieldList::Method); the animator looks in both.
//   AnimationEventMethods::Add("OnPlaySEMaxCount", &ClipEventReceiver::OnPlaySEMaxCount);
class AnimationEventMethods {
 public:
  template <class T>
  static void Add(const std::string& name, void (T::*fn)(const AnimationEvent&)) {
    AddEntry(name, std::type_index(typeid(T)), [fn](Component* c, const AnimationEvent& e) {
      auto* t = dynamic_cast<T*>(c);
      if (!t) return false;
      (t->*fn)(e);
      return true;
    });
  }
  // True when c has a record method of that name (it has then been called).
  static bool Invoke(Component* c, const AnimationEvent& e);
  // Calls the event's method on every enabled component of target that has
  // it: with the record, or with the int (int and bool methods; non-zero is
  // true), float or text the method takes. Exceptions are logged; an event
  // no component takes is logged as an error. Components added meanwhile are
  // not called; ones destroyed meanwhile are skipped.
  static void Send(GameObject* target, const AnimationEvent& e);

 private:
  using Call = std::function<bool(Component*, const AnimationEvent&)>;
  // One entry per name and type; adding again replaces it.
  static void AddEntry(const std::string& name, std::type_index type, Call call);
};
