#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimFields.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/FieldList.h"

class Animator;

// Code attached to a state of a controller. Each animator gets its own
// instances, made from the controller's description when it binds. The
// callbacks run inside the animator's update: enter on the frame a state is
// entered (the first frame of a transition into it), update on every frame
// inside it, exit on the frame it is left (the last frame of the transition
// out of it).
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

// Behaviour types by the name documents use:
//   StateMachineBehaviourRegistry::Register<StepCounter>("StepCounter");
// A type's fields come from its optional `template <class F> static void Fields(F&)`.
class StateMachineBehaviourRegistry {
 public:
  struct Entry {
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;
    // Reads a document's fields onto a new instance; throws DocumentError.
    std::function<void(StateMachineBehaviour&, const nlohmann::json&, const std::string& where)> read;
  };

  template <class T>
  static void Register(const std::string& name);
  static const Entry* Find(const std::string& name);

 private:
  static std::unordered_map<std::string, Entry>& Table();
};

template <class T>
void StateMachineBehaviourRegistry::Register(const std::string& name) {
  static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
  Entry e;
  e.create = [] { return std::make_unique<T>(); };
  e.read = [](StateMachineBehaviour& b, const nlohmann::json& j, const std::string& where) {
    static const std::vector<FieldInfo> fields = [] {
      FieldList<T> list;
      if constexpr (ReflectedStruct<T>) T::Fields(list);
      return std::move(list.fields);
    }();
    anim_json::ReadFields(static_cast<T*>(&b), fields, j, {"type"}, where);
  };
  Table()[name] = std::move(e);
}
