/*
 * Reads the calls a document stores for an event and later runs them on their targets. ReadCalls
 * resolves each target, finds the method and checks the argument, throwing a FieldError that names
 * the entry at fault. Run looks the method up again by name, because a stored call keeps only
 * target, name and argument. The index of the MethodArg variant serves as the type code
 * throughout: 0 for none, 1 bool, 2 int, 3 float, 4 text.
 */
#include "engine/core/SceneEvent.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace scene_event_detail {
namespace {
// Built-in targets that need no registration: an object's active flag and a
// behaviour's enabled flag, both taking a bool.
bool IsBuiltIn(const Object* target, const std::string& method) {
  if (dynamic_cast<const GameObject*>(target)) return method == "SetActive";
  if (dynamic_cast<const Behaviour*>(target)) return method == "SetEnabled";
  return false;
}

const char* ArgKindName(size_t index) {
  switch (index) {
    case 1: return "true or false";
    case 2: return "a whole number";
    case 3: return "a number";
    case 4: return "a text";
    default: return "nothing";
  }
}

// The value as the method's parameter type; a missing value is that type's zero.
MethodArg Convert(const MethodArg& v, size_t index) {
  // Bools count as 1 or 0. A text or a missing value gives 0, so a text passed to a bool parameter
  // becomes false.
  auto number = [&]() -> double {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    return 0.0;
  };
  switch (index) {
    case 1: return MethodArg(number() != 0.0);
    case 2: {
      const double d = number();
      // Out-of-range float to int is undefined; clamp first.
      if (!std::isfinite(d)) return MethodArg(0);
      // Fractions are cut toward zero: -2.7 gives -2, and 3e9 gives 2147483647. A double holds
      // both int limits exactly, so the cast stays in range.
      return MethodArg(static_cast<int>(std::fmax(std::fmin(std::trunc(d), 2147483647.0), -2147483648.0)));
    }
    case 3: return MethodArg(static_cast<float>(number()));
    case 4: {
      if (auto* s = std::get_if<std::string>(&v)) return MethodArg(*s);
      return MethodArg(std::string());
    }
    default: return MethodArg();
  }
}

// Stricter than Convert: a document must write the parameter's own type, so 1 is refused for a
// bool and 2.0 for an int. A whole number is accepted for a float.
MethodArg ReadArg(const nlohmann::json& j, size_t index) {
  switch (index) {
    case 1:
      if (j.is_boolean()) return MethodArg(j.get<bool>());
      break;
    case 2:
      if (j.is_number_integer()) return MethodArg(j.get<int>());
      break;
    case 3:
      if (j.is_number()) return MethodArg(j.get<float>());
      break;
    case 4:
      if (j.is_string()) return MethodArg(j.get<std::string>());
      break;
    default:
      break;
  }
  throw FieldError(std::string("\"arg\": expected ") + ArgKindName(index) + ", got " + j.dump());
}
}  // namespace

void Run(const SceneEventCall& call, const MethodArg& dynamic) {
  Object* target = call.target.Get();
  if (!target) return;
  // A stored argument wins over the one the event passes.
  const MethodArg& given = call.arg.index() != 0 ? call.arg : dynamic;
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    if (call.method == "SetActive") go->SetActive(std::get<bool>(Convert(given, 1)));
    return;
  }
  auto* c = dynamic_cast<Component*>(target);
  if (!c || !c->type()) return;
  if (const MethodInfo* m = c->type()->FindMethod(call.method)) {
    // For a method without a parameter argIndex is 0, and Convert then drops whatever the event
    // passed.
    m->call(c->type()->self(c), Convert(given, m->argIndex));
    return;
  }
  if (auto* b = dynamic_cast<Behaviour*>(c); b && call.method == "SetEnabled") {
    b->SetEnabled(std::get<bool>(Convert(given, 1)));
    return;
  }
  Log::Error("Scene event: " + c->type()->name + " has no method '" + call.method + "'");
}

void ReadCalls(const nlohmann::json& j, std::vector<SceneEventCall>& out, ReadContext& ctx, size_t dynamicIndex) {
  // Null leaves the event with no stored calls. If a later entry throws, the entries read before
  // it stay in out.
  out.clear();
  if (j.is_null()) return;
  if (!j.is_array()) throw FieldError("expected a list of calls, got " + j.dump());
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& cj = j[i];
    const std::string where = "[" + std::to_string(i) + "]";
    if (!cj.is_object()) throw FieldError(where + ": expected {\"target\", \"method\"}, got " + cj.dump());
    // Refusing unknown keys makes a misspelt "arg" an error instead of a call that quietly runs
    // without its value.
    for (auto it = cj.begin(); it != cj.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
        throw FieldError(where + ": unknown key '" + it.key() + "'");
    if (!cj.contains("target")) throw FieldError(where + ": missing \"target\"");
    if (!cj.contains("method") || !cj["method"].is_string()) throw FieldError(where + ": missing \"method\" text");
    SceneEventCall call;
    call.method = cj["method"].get<std::string>();
    const nlohmann::json& tj = cj["target"];
    const std::string comp =
        tj.is_object() && tj.contains("component") && tj["component"].is_string() ? tj["component"].get<std::string>() : "";
    Object* target = nullptr;
    try {
      target = ResolveDocumentRef(tj, comp, ctx, [](GameObject* go) -> Object* { return go; });
    } catch (const FieldError& e) {
      throw FieldError(where + ".target: " + e.what());
    }
    size_t argIndex = 0;
    // Built-in methods take a bool, hence index 1. Other names must be registered on a component's
    // type; a null target or a plain object ends in the error below.
    if (IsBuiltIn(target, call.method)) {
      argIndex = 1;
    } else {
      auto* c = dynamic_cast<Component*>(target);
      const MethodInfo* m = c && c->type() ? c->type()->FindMethod(call.method) : nullptr;
      if (!m) {
        const std::string on = c && c->type() ? c->type()->name : "object '" + tj.value("ref", std::string()) + "'";
        throw FieldError(where + ": " + on + " has no event method '" + call.method + "'");
      }
      argIndex = m->argIndex;
    }
    if (cj.contains("arg")) {
      if (argIndex == 0) throw FieldError(where + ": '" + call.method + "' takes no argument");
      call.arg = ReadArg(cj["arg"], argIndex);
    } else if (argIndex != 0) {
      // Bool, int and float convert into one another, while text fits only text. An event passing
      // an int (2) can drive a float method (3), but one passing a text (4) cannot.
      const bool fits = dynamicIndex == argIndex || (dynamicIndex >= 1 && dynamicIndex <= 3 && argIndex <= 3);
      if (!fits)
        throw FieldError(where + ": '" + call.method + "' needs an \"arg\" (" + ArgKindName(argIndex) +
                         ") that this event does not pass");
    }
    call.target = target;
    out.push_back(std::move(call));
  }
}
}  // namespace scene_event_detail
