#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// One call stored in a document: a target (an object or one of its
// components), the name of a method the target's type registered with
// f.Method(...), and an optional fixed argument. Without a fixed argument a
// method that takes one receives the event's own argument.
struct SceneEventCall {
  Ref<Object> target;
  std::string method;
  MethodArg arg;  // monostate: none stored
};

namespace scene_event_detail {
// MethodArg index an event argument converts to (0: it does not).
template <class A>
constexpr size_t ArgIndexOf() {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<T, bool>) return 1;
  else if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && sizeof(T) <= sizeof(int))) return 2;
  else if constexpr (std::is_floating_point_v<T>) return 3;
  else if constexpr (std::is_convertible_v<T, std::string>) return 4;
  else return 0;
}

template <class A>
MethodArg ToArg(const A& a) {
  constexpr size_t i = ArgIndexOf<A>();
  if constexpr (i == 1) return MethodArg(static_cast<bool>(a));
  else if constexpr (i == 2) return MethodArg(static_cast<int>(a));
  else if constexpr (i == 3) return MethodArg(static_cast<float>(a));
  else if constexpr (i == 4) return MethodArg(std::string(a));
  else return MethodArg();
}

// Runs one stored call; dynamic is the event's argument (monostate if none).
// A call whose target is gone does nothing.
void Run(const SceneEventCall& call, const MethodArg& dynamic);
// Reads a list of calls, checking that every method exists on its target and
// that its argument fits. dynamicIndex is ArgIndexOf the event's argument.
void ReadCalls(const nlohmann::json& j, std::vector<SceneEventCall>& out, ReadContext& ctx, size_t dynamicIndex);
}  // namespace scene_event_detail

// A scene-bound event: the calls stored in a document, then listeners added
// by code, run in that order by Invoke. Documents write it as
//   [{"target": {"ref": "Root/Obj", "component": "Type"}, "method": "Name", "arg": 1}]
// Copies (Instantiate) keep the stored calls, retargeted into the copy, and
// drop the code listeners.
template <class... Args>
class SceneEvent {
 public:
  using Listener = std::function<void(Args...)>;
  static constexpr size_t dynamicIndex = [] {
    if constexpr (sizeof...(Args) == 1) return scene_event_detail::ArgIndexOf<Args...>();
    else return size_t{0};
  }();

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  // Code listeners only; the stored calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  const std::vector<SceneEventCall>& persistentCalls() const { return calls_; }
  std::vector<SceneEventCall>& persistentCalls() { return calls_; }

  void Invoke(Args... args) const {
    MethodArg dynamic;
    if constexpr (dynamicIndex != 0) dynamic = scene_event_detail::ToArg(args...);
    // Snapshots: a call may add or remove listeners or calls of this event.
    const std::vector<SceneEventCall> calls = calls_;
    for (const auto& c : calls) scene_event_detail::Run(c, dynamic);
    const auto listeners = listeners_;
    for (const auto& l : listeners) l.second(args...);
  }

 private:
  std::vector<SceneEventCall> calls_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

template <class... Args>
struct FieldCodec<SceneEvent<Args...>> {
  static void Read(const nlohmann::json& j, SceneEvent<Args...>& out, ReadContext& ctx) {
    scene_event_detail::ReadCalls(j, out.persistentCalls(), ctx, SceneEvent<Args...>::dynamicIndex);
  }
  static void Copy(const SceneEvent<Args...>& s, SceneEvent<Args...>& d, const CloneMap& m) {
    d.RemoveAllListeners();
    auto& calls = d.persistentCalls();
    calls = s.persistentCalls();
    for (auto& c : calls) {
      Object* t = c.target.Get();
      c.target = t ? m.Map(t) : nullptr;
    }
  }
};
