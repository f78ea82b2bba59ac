/*
 * Routes an animation event to the components of a game object. A table maps each function name to
 * typed calls that take the whole record; Invoke tries those, and Send falls back to the plain
 * method found through the component's type information. Send works from its own copies of the
 * component list, the event and the object's path, because a receiver may change or destroy what
 * they came from.
 */
#include "engine/anim/AnimationEventMethods.h"

#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include <utility>
#include <vector>

namespace {
using Entry = std::pair<std::type_index, std::function<bool(Component*, const AnimationEvent&)>>;
// A local static is built on first use, so names can be registered during static initialisation of
// other files.
std::unordered_map<std::string, std::vector<Entry>>& Table() {
  static std::unordered_map<std::string, std::vector<Entry>> t;
  return t;
}
}  // namespace

void AnimationEventMethods::AddEntry(const std::string& name, std::type_index type, Call call) {
  auto& list = Table()[name];
  for (auto& e : list)
    if (e.first == type) {
      e.second = std::move(call);
      return;
    }
  list.emplace_back(type, std::move(call));
}

bool AnimationEventMethods::Invoke(Component* c, const AnimationEvent& e) {
  auto it = Table().find(e.functionName);
  if (it == Table().end()) return false;
  for (const auto& entry : it->second)
    if (entry.second(c, e)) return true;
  return false;
}

void AnimationEventMethods::Send(GameObject* target, const AnimationEvent& e) {
  if (!target) return;
  // Refs rather than pointers: a component destroyed by an earlier receiver then reads as null
  // below and is skipped.
  std::vector<Ref<Component>> targets;
  for (const auto& c : target->components()) targets.emplace_back(c.get());
  // Copied: a receiver may end what owns the event (the clip, its controller).
  const AnimationEvent event = e;
  const std::string path = target->path();
  bool received = false;
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
    try {
      if (Invoke(c, event)) {
        received = true;
        continue;
      }
      const TypeInfo* type = c->type();
      const MethodInfo* m = type ? type->FindMethod(event.functionName) : nullptr;
      if (!m) continue;
      // A method whose argIndex is not 1 to 4 gets the default-constructed argument.
      MethodArg arg;
      switch (m->argIndex) {
        case 1: arg = event.intParameter != 0; break;
        case 2: arg = event.intParameter; break;
        case 3: arg = event.floatParameter; break;
        case 4: arg = event.stringParameter; break;
        default: break;
      }
      // Set before the call, so a plain method that throws still counts as a receiver.
      received = true;
      m->call(type->self(c), arg);
    } catch (const std::exception& ex) {
      Log::Error("exception in animation event '" + event.functionName + "' on '" + path + "': " + ex.what());
    }
  }
  if (!received) Log::Error("animation event '" + event.functionName + "' on '" + path + "' has no receiver");
}
