/*
 * Plays the phone's host from public fields that a test sets beforehand, and keeps a text log the
 * test can compare afterwards. Calls that take a handle resolve it in table_ first, then log
 * themselves, then check the missing set, and only then produce a result, so a call made to fail
 * through that set still shows in the log. Results that are objects are new table entries, which
 * Release closes and counts.
 */
#include "engine/platform/FakeAndroidHost.h"

namespace {
// Writes the type in front of numbers and bools, so a test can tell int 20 from long 20. Strings
// are quoted, so an empty one stays visible.
std::string Describe(const HostValue& v) {
  struct V {
    std::string operator()(std::monostate) const { return "void"; }
    std::string operator()(bool b) const { return std::string("bool ") + (b ? "true" : "false"); }
    std::string operator()(int32_t i) const { return "int " + std::to_string(i); }
    std::string operator()(int64_t l) const { return "long " + std::to_string(l); }
    std::string operator()(float f) const { return "float " + std::to_string(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(HostObject o) const { return "#" + std::to_string(o.id); }
  };
  return std::visit(V{}, v);
}
}  // namespace

std::string DescribeHostArgs(const std::vector<HostValue>& args) {
  std::string s;
  // No description is empty, so s is empty only before the first argument and the separator goes
  // between arguments alone.
  for (const auto& a : args) s += (s.empty() ? "" : ", ") + Describe(a);
  return s;
}

const std::map<std::string, int>& FakeAndroidHost::EffectIds() {
  static const std::map<std::string, int> ids = {
      {"EFFECT_CLICK", 0}, {"EFFECT_DOUBLE_CLICK", 1}, {"EFFECT_TICK", 2}, {"EFFECT_HEAVY_CLICK", 5}};
  return ids;
}

// Matching is on the exact text the caller passes: the class name from FindClass, Class.FIELD from
// GetStatic, and the bare method name from CallStatic and Call.
void FakeAndroidHost::Fail(const std::string& what) const {
  if (missing.count(what)) throw HostError("missing: " + what);
}

HostObject FakeAndroidHost::FindClass(const std::string& name) {
  calls.push_back("FindClass " + name);
  Fail(name);
  const bool known = name == EntryClass || name == "android.os.Build$VERSION" ||
                     (name == "android.os.VibrationEffect" && apiLevel >= 26);
  if (!known) throw HostError("ClassNotFoundException: " + name);
  return table_.Open({"class", name});
}

HostValue FakeAndroidHost::GetStatic(HostObject cls, const std::string& field) {
  // Throws for a null or released handle before anything is logged, since the log text needs the
  // class name.
  const auto& c = table_.Get(cls, "GetStatic " + field);
  calls.push_back("GetStatic " + c.name + "." + field);
  Fail(c.name + "." + field);
  if (c.name == EntryClass && field == "currentActivity") {
    // A null object rather than an error, so callers have to test the handle they receive.
    if (!hasActivity) return HostObject{};
    return table_.Open({"activity", "activity"});
  }
  if (c.name == "android.os.Build$VERSION" && field == "SDK_INT") return int32_t{apiLevel};
  if (c.name == "android.os.VibrationEffect") {
    if (field == "DEFAULT_AMPLITUDE") return int32_t{-1};
    auto it = EffectIds().find(field);
    // Below level 29 the effect names are unknown and end in the error, while DEFAULT_AMPLITUDE is
    // there whenever the class is.
    if (it != EffectIds().end() && apiLevel >= 29) return int32_t{it->second};
  }
  throw HostError("NoSuchFieldError: " + c.name + "." + field);
}

HostValue FakeAndroidHost::CallStatic(HostObject cls, const std::string& method, const std::vector<HostValue>& args) {
  const auto& c = table_.Get(cls, "CallStatic " + method);
  calls.push_back("CallStatic " + c.name + "." + method + "(" + DescribeHostArgs(args) + ")");
  Fail(method);
  if (c.name == "android.os.VibrationEffect") {
    if (method == "createOneShot" && args.size() == 2)
      return table_.Open({"effect", "oneshot", HostLong(args[0], method), HostInt(args[1], method)});
    // At level 28 this falls through to NoSuchMethodError, but createOneShot still works.
    if (method == "createPredefined" && args.size() == 1 && apiLevel >= 29)
      return table_.Open({"effect", "predefined", HostInt(args[0], method), 0});
  }
  throw HostError("NoSuchMethodError: " + c.name + "." + method);
}

HostValue FakeAndroidHost::Call(HostObject obj, const std::string& method, const std::vector<HostValue>& args) {
  const auto& o = table_.Get(obj, "Call " + method);
  calls.push_back("Call " + o.kind + "." + method + "(" + DescribeHostArgs(args) + ")");
  Fail(method);
  if (o.kind == "activity") {
    if (method == "getSystemService") {
      if (!hasVibrator) return HostObject{};
      return table_.Open({"vibrator", "vibrator"});
    }
    if (method == "getWidthPixels") return widthPixels;
    if (method == "getHeightPixels") return heightPixels;
    if (method == "getPointWidth") return pointWidth;
    if (method == "getPointHeight") return pointHeight;
    if (method == "forceOrientationLandscape" || method == "forceOrientationPortrait") return {};
    if (method == "elapsedRealtime") return uptimeMs;
  }
  if (o.kind == "vibrator" && method == "vibrate" && args.size() == 1) {
    // A long is recorded as a plain length. Anything else must be an open handle, and its stored
    // numbers become the recorded text.
    if (const auto* ms = std::get_if<int64_t>(&args[0])) {
      vibrations.push_back("vibrate " + std::to_string(*ms));
      return {};
    }
    const auto& e = table_.Get(HostObjectOf(args[0], method), method);
    if (e.name == "oneshot") vibrations.push_back("oneshot " + std::to_string(e.a) + " " + std::to_string(e.b));
    else vibrations.push_back("predefined " + std::to_string(e.a));
    return {};
  }
  throw HostError("NoSuchMethodError: " + o.kind + "." + method);
}

void FakeAndroidHost::Release(HostObject handle) {
  if (!handle) return;
  calls.push_back("Release #" + std::to_string(handle.id));
  // Ids are not handed out again until the counter wraps, so a second release finds no entry and
  // counts as a double one. Null returned above without being logged or counted.
  if (table_.Close(handle)) ++releases;
  else ++doubleReleases;
}
