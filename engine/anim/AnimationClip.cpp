/*
 * Builds animation clips from JSON text, refusing bad input with an error that names its place in
 * the document. Load parses the text and derives the clip's name, then FromJson reads the curves,
 * the events and the length. For each curve, CurveBinding::Parse decides which property is driven
 * and ReadCurve produces keys sorted by time with their tangents. The latest key or event time is
 * carried along, because the length is checked against it or taken from it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimJson.h"
#include "engine/core/ComponentRegistry.h"

using anim_json::Fail;

namespace {
// The position of a one-letter suffix in axes, so "z" in "xyz" gives 2. An empty or longer suffix
// gives -1, which callers report as an error.
int Axis(const std::string& s, const char* axes) {
  if (s.size() != 1) return -1;
  for (int i = 0; axes[i]; ++i)
    if (s[0] == axes[i]) return i;
  return -1;
}

enum class Interp { Linear, Constant, Smooth };

// Tangents for keys given as [time, value] pairs.
void SetTangents(std::vector<Keyframe>& k, Interp mode) {
  // Expects keys already sorted by time, as slopes are taken between neighbours. For the keys (0,
  // 0), (1, 2) and (3, 3), the middle one gets 2 in and 0.5 out when Linear, and (3 - 0) / (3 - 0)
  // = 1 on both sides when Smooth.
  const size_t n = k.size();
  for (size_t i = 0; i < n; ++i) {
    if (mode == Interp::Constant) {
      // The curve receives only its keys, not the mode, so a step has to be expressed through the
      // tangents.
      k[i].inTangent = k[i].outTangent = Mathf::Infinity;
      continue;
    }
    auto slope = [&](size_t a, size_t b) {
      const float dt = k[b].time - k[a].time;
      // Two keys at the same time have no slope; 0 avoids dividing by zero.
      return dt > 0.0f ? (k[b].value - k[a].value) / dt : 0.0f;
    };
    if (mode == Interp::Linear) {
      k[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
      k[i].outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
    } else {  // Smooth: the slope through both neighbours, flat at the ends
      const float s = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.0f;
      k[i].inTangent = k[i].outTangent = s;
    }
  }
}

float KeyNumber(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number()) Fail(where, "expected a number, got " + v.dump());
  // Narrowed before the check, so a number that is finite as a double but too large for a float,
  // such as 1e39, is refused too.
  const float f = v.get<float>();
  if (!std::isfinite(f)) Fail(where, "expected a finite number");
  return f;
}

AnimationCurve ReadCurve(const nlohmann::json& c, bool flag, const std::string& where) {
  // The mode shapes only [time, value] pairs. Key objects bring their own tangents, though a
  // misspelt mode is an error for them as well.
  const std::string interp = anim_json::Text(c, "interpolation", where, flag ? "Constant" : "Linear");
  Interp mode = Interp::Linear;
  if (interp == "Constant")
    mode = Interp::Constant;
  else if (interp == "Smooth")
    mode = Interp::Smooth;
  else if (interp != "Linear")
    Fail(where + ".interpolation", "expected Linear, Constant or Smooth, got \"" + interp + "\"");

  const nlohmann::json& keys = anim_json::List(c, "keys", where);
  // FromJson takes the last key of each curve without testing for one, so an empty list must stop
  // here.
  if (keys.empty()) Fail(where + ".keys", "a curve needs at least one key");
  std::vector<Keyframe> out;
  bool pairs = false, objects = false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string kw = where + ".keys[" + std::to_string(i) + "]";
    const auto& k = keys[i];
    Keyframe f;
    if (k.is_array()) {
      if (k.size() != 2) Fail(kw, "expected [time, value]");
      f.time = KeyNumber(k[0], kw);
      f.value = KeyNumber(k[1], kw);
      pairs = true;
    } else if (k.is_object()) {
      anim_json::OnlyKeys(k, {"time", "value", "inTangent", "outTangent"}, kw);
      f.time = static_cast<float>(anim_json::Number(k, "time", kw, 0.0));
      f.value = static_cast<float>(anim_json::Number(k, "value", kw, 0.0));
      // A tangent left out is 0, which makes the curve flat on that side of the key.
      f.inTangent = static_cast<float>(anim_json::Number(k, "inTangent", kw, 0.0));
      f.outTangent = static_cast<float>(anim_json::Number(k, "outTangent", kw, 0.0));
      objects = true;
    } else {
      Fail(kw, "expected [time, value] or a key object");
    }
    if (f.time < 0.0f) Fail(kw, "key times start at 0");
    out.push_back(f);
  }
  if (pairs && objects) Fail(where + ".keys", "use either [time, value] pairs or key objects, not both");
  // Stable, so keys that share a time keep their document order. It must come before SetTangents,
  // which looks at neighbouring keys.
  std::stable_sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  if (pairs) SetTangents(out, mode);
  return AnimationCurve(std::move(out));
}
}  // namespace

CurveBinding CurveBinding::Parse(const std::string& path, const std::string& component, const std::string& property,
                                 const std::string& where) {
  CurveBinding b;
  b.path = path;
  // Splits at the first dot: "localPosition.x" becomes "localPosition" and "x". Without a dot the
  // whole text is the head and the tail is empty.
  const auto dot = property.find('.');
  const std::string head = property.substr(0, dot);
  const std::string tail = dot == std::string::npos ? std::string() : property.substr(dot + 1);

  // "active" is recognised only here; with another component named, it is looked up as an ordinary
  // field.
  if (component.empty() || component == "Transform") {
    if (property == "active") {
      b.kind = Kind::Active;
      return b;
    }
    // Both rotation spellings give the same kind, so "localRotation.z" is an Euler angle, not a
    // quaternion component.
    if (head == "localPosition")
      b.kind = Kind::LocalPosition;
    else if (head == "localEulerAngles" || head == "localRotation")
      b.kind = Kind::LocalEulerAngles;
    else if (head == "localScale")
      b.kind = Kind::LocalScale;
    else
      Fail(where, "unknown property \"" + property + "\" (a component field needs \"component\")");
    b.axis = Axis(tail, "xyz");
    // This also refuses a bare "localPosition", since one curve drives one axis.
    if (b.axis < 0) Fail(where, "expected " + head + ".x, .y or .z, got \"" + property + "\"");
    return b;
  }

  b.component = component;
  // The component type must be registered before a clip that names it is loaded.
  const TypeInfo* type = ComponentRegistry::Find(component);
  if (!type) Fail(where, "unknown component type \"" + component + "\"");
  // Tested ahead of the field table. Whether the component really has an enabled flag is found out
  // later, when the curve is bound.
  if (property == "enabled") {
    b.kind = Kind::Enabled;
    return b;
  }
  const FieldInfo* f = type->FindField(head);
  if (!f) Fail(where, component + " has no field \"" + head + "\"");
  b.field = head;
  // A suffix is what separates a colour channel from a plain value: "tint.a" needs a colour field
  // and gives axis 3, while "tint" needs a number or flag field.
  if (tail.empty()) {
    if (!f->setFloat) Fail(where, component + "." + head + " is not a number or flag field");
    b.kind = Kind::Field;
  } else {
    if (!f->setColor) Fail(where, component + "." + head + " is not a colour field");
    b.kind = Kind::ColorField;
    b.axis = Axis(tail, "rgba");
    if (b.axis < 0) Fail(where, "expected " + head + ".r, .g, .b or .a, got \"" + property + "\"");
  }
  return b;
}

// Names the curve for messages. The axis indexes the letter tables unchecked, so it must be in
// range for its kind, as Parse ensures.
std::string CurveBinding::Describe() const {
  static const char* xyz[] = {"x", "y", "z"};
  static const char* rgba[] = {"r", "g", "b", "a"};
  std::string where = path.empty() ? std::string("(self)") : path;
  switch (kind) {
    case Kind::LocalPosition: return where + " localPosition." + xyz[axis];
    case Kind::LocalEulerAngles: return where + " localEulerAngles." + xyz[axis];
    case Kind::LocalScale: return where + " localScale." + xyz[axis];
    case Kind::Active: return where + " active";
    case Kind::Enabled: return where + " " + component + ".enabled";
    case Kind::Field: return where + " " + component + "." + field;
    case Kind::ColorField: return where + " " + component + "." + field + "." + rgba[axis];
  }
  return where;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& name,
                                                       const std::string& where) {
  anim_json::ExpectObject(j, where);
  anim_json::OnlyKeys(j, {"length", "loop", "curves", "events"}, where);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->loop = anim_json::Flag(j, "loop", where, false);

  float lastTime = 0.0f;
  const nlohmann::json& curves = anim_json::List(j, "curves", where);
  for (size_t i = 0; i < curves.size(); ++i) {
    const std::string cw = where + ".curves[" + std::to_string(i) + "]";
    const auto& c = curves[i];
    anim_json::ExpectObject(c, cw);
    anim_json::OnlyKeys(c, {"path", "component", "property", "interpolation", "keys"}, cw);
    AnimationClipCurve curve;
    curve.binding = CurveBinding::Parse(anim_json::Text(c, "path", cw), anim_json::Text(c, "component", cw),
                                        anim_json::Text(c, "property", cw, {}, true), cw);
    // Active and enabled flags step by default; a bool field's author asks
    // for "Constant" (its type is not known until the curve is bound).
    curve.curve = ReadCurve(c, curve.binding.isFlag(), cw);
    // The keys are sorted and not empty, so the last one is the latest.
    lastTime = std::max(lastTime, curve.curve.keys.back().time);
    clip->curves.push_back(std::move(curve));
  }

  const nlohmann::json& events = anim_json::List(j, "events", where);
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string ew = where + ".events[" + std::to_string(i) + "]";
    const auto& e = events[i];
    anim_json::ExpectObject(e, ew);
    anim_json::OnlyKeys(e, {"time", "function", "string", "int", "float"}, ew);
    AnimationEvent ev;
    ev.time = static_cast<float>(anim_json::Number(e, "time", ew, 0.0));
    if (ev.time < 0.0f) Fail(ew + ".time", "event times start at 0");
    ev.functionName = anim_json::Text(e, "function", ew, {}, true);
    if (ev.functionName.empty()) Fail(ew + ".function", "expected a method name");
    ev.stringParameter = anim_json::Text(e, "string", ew);
    const double n = anim_json::Number(e, "int", ew, 0.0);
    // Checked while still a double, because converting an out-of-range value to int is undefined.
    // 3.5 and 2147483648 are both refused.
    if (n != std::floor(n) || n < -2147483648.0 || n > 2147483647.0) Fail(ew + ".int", "expected a 32-bit whole number");
    ev.intParameter = static_cast<int>(n);
    ev.floatParameter = static_cast<float>(anim_json::Number(e, "float", ew, 0.0));
    lastTime = std::max(lastTime, ev.time);
    clip->events.push_back(std::move(ev));
  }
  // Events at the same time keep the order they have in the document.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });

  if (const nlohmann::json* len = anim_json::Find(j, "length")) {
    const double l = anim_json::Number(j, "length", where, 0.0);
    if (!len->is_number() || l <= 0.0) Fail(where + ".length", "expected a length above 0 seconds");
    // Times were narrowed to float but l is a double: 0.1 as a float is about 0.1000000015, so a
    // key exactly at the end needs the small tolerance.
    if (lastTime > l + 1e-6) Fail(where + ".length", "keys or events lie past the clip's length");
    clip->length = static_cast<float>(l);
  } else {
    // Without a length the clip ends at its latest key or event; keys to 1.2 and an event at 1.5
    // give 1.5. When everything lies at 0 it lasts one second.
    clip->length = lastTime > 0.0f ? lastTime : 1.0f;
  }
  // A clip shorter than this would loop thousands of times a frame.
  clip->length = std::max(clip->length, 1.0f / 1000.0f);
  return clip;
}

std::shared_ptr<Asset> AnimationClip::Load(const std::string& text, const std::string& file) {
  // Parsed with exceptions off, so bad JSON comes back as a discarded value and can be reported
  // with the file's name.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) Fail(file, "not valid JSON");
  std::string name = file;
  // The folder goes first, so a dot in a folder name cannot cut the result. The name then ends at
  // its first dot: "cats/Idle.slow.json" becomes "Idle".
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
  return FromJson(j, name, file);
}
