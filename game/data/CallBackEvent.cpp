/*
 * Runs the calls wired in content first, in list order, and then the listeners added by code.
 */
#include "game/data/CallBackEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

void CallBackEvent::Invoke(GameObject* argument) const {
  for (const PersistentCall& c : calls) {
    Component* target = c.target.Get();
    // A wired target that is no longer there is skipped silently, but a method that cannot be used
    // is logged.
    if (!target || !target->type()) continue;
    const MethodInfo* m = target->type()->FindMethod(c.method);
    if (!m || (m->argIndex != 0 && m->argIndex != 4)) {
      Log::Error("callback method '" + c.method + "' not found on " + target->type()->name);
      continue;
    }
    MethodArg arg;
    // A null argument is passed to the method as an empty text.
    if (m->argIndex == 4) arg = argument ? argument->name() : std::string();
    m->call(target->type()->self(target), arg);
  }
  // A copy: a listener may add or remove listeners.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l(argument);
}
