/*
 * Answers the game's host calls in-process, using SDL for the window and for rumble. FindClass
 * opens a handle on a class entry in table_, GetStatic and CallStatic check that entry and open
 * further ones, and Call acts on an activity or vibrator entry, with vibrations ending in Rumble.
 * Each branch is chosen by comparing the entry's kind and name strings, and a name that matches
 * nothing ends in HostError. Rumble looks for a device on first use, and the destructor closes it.
 */
#include "engine/platform/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace {
// The values the phone's VibrationEffect class carries.
constexpr int kDefaultAmplitude = -1;
// GetStatic hands these ids out, createPredefined stores one in an effect's a, and the switch in
// Call turns it into a rumble. A name added here needs a case there, or vibrate throws for it.
const std::map<std::string, int>& EffectIds() {
  static const std::map<std::string, int> ids = {
      {"EFFECT_CLICK", 0}, {"EFFECT_DOUBLE_CLICK", 1}, {"EFFECT_TICK", 2}, {"EFFECT_HEAVY_CLICK", 5}};
  return ids;
}

int64_t LongArg(const std::vector<HostValue>& args, size_t i, const std::string& what) {
  if (i >= args.size()) throw HostError(what + ": missing argument");
  return HostLong(args[i], what);
}

HostValue WindowSize(bool pixels, bool width) {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  // With no GL context current on this thread there is no window to measure, and the size reads as
  // 0 instead of throwing.
  if (!w) return 0.0f;
  int x = 0, y = 0;
  if (pixels) SDL_GetWindowSizeInPixels(w, &x, &y);
  else SDL_GetWindowSize(w, &x, &y);
  return static_cast<float>(width ? x : y);
}
}  // namespace

DesktopHost::DesktopHost() {
  activityMethods_["getWidthPixels"] = [](const auto&) { return WindowSize(true, true); };
  activityMethods_["getHeightPixels"] = [](const auto&) { return WindowSize(true, false); };
  activityMethods_["getPointWidth"] = [](const auto&) { return WindowSize(false, true); };
  activityMethods_["getPointHeight"] = [](const auto&) { return WindowSize(false, false); };
  activityMethods_["forceOrientationLandscape"] = [](const auto&) { return HostValue{}; };
  activityMethods_["forceOrientationPortrait"] = [](const auto&) { return HostValue{}; };
  activityMethods_["elapsedRealtime"] = [](const auto&) -> HostValue {
    using namespace std::chrono;
    // The clock's starting point is arbitrary, so only differences between two readings mean
    // anything.
    return static_cast<int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
}

DesktopHost::~DesktopHost() {
  // The device is closed before the subsystems it belongs to are shut down.
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (hapticsTried_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

void DesktopHost::AddActivityMethod(const std::string& name, ActivityMethod method) {
  // An existing name is replaced, so a service can also override a built-in method such as
  // elapsedRealtime.
  activityMethods_[name] = std::move(method);
}

HostObject DesktopHost::FindClass(const std::string& name) {
  if (name == EntryClass || name == "android.os.Build$VERSION" || name == "android.os.VibrationEffect")
    return table_.Open({"class", name});
  throw HostError("no class " + name);
}

HostValue DesktopHost::GetStatic(HostObject cls, const std::string& field) {
  const auto& c = table_.Get(cls, "GetStatic " + field);
  if (c.kind != "class") throw HostError(field + " read on an object");
  if (c.name == EntryClass && field == "currentActivity") return table_.Open({"activity", "activity"});
  if (c.name == "android.os.Build$VERSION" && field == "SDK_INT") return int32_t{ApiLevel};
  if (c.name == "android.os.VibrationEffect") {
    if (field == "DEFAULT_AMPLITUDE") return int32_t{kDefaultAmplitude};
    if (auto it = EffectIds().find(field); it != EffectIds().end()) return int32_t{it->second};
  }
  throw HostError("no field " + c.name + "." + field);
}

HostValue DesktopHost::CallStatic(HostObject cls, const std::string& method, const std::vector<HostValue>& args) {
  const auto& c = table_.Get(cls, method);
  if (c.kind == "class" && c.name == "android.os.VibrationEffect") {
    // Argument kinds must match exactly: a length boxed as an int32_t throws. A call with 200 and
    // -1 stores a = 200 and b = -1, which vibrate later plays for 200 ms.
    if (method == "createOneShot" && args.size() == 2)
      return table_.Open({"effect", "oneshot", LongArg(args, 0, method), HostInt(args[1], method)});
    if (method == "createPredefined" && args.size() == 1)
      return table_.Open({"effect", "predefined", HostInt(args[0], method), 0});
  }
  throw HostError("no static method " + c.name + "." + method);
}

HostValue DesktopHost::Call(HostObject obj, const std::string& method, const std::vector<HostValue>& args) {
  const auto& o = table_.Get(obj, method);
  if (o.kind == "activity") {
    // The type is tested first because std::get on another kind throws std::bad_variant_access,
    // not HostError. Other service names fall through to activityMethods_.
    if (method == "getSystemService" && args.size() == 1 && std::get_if<std::string>(&args[0]) &&
        std::get<std::string>(args[0]) == "vibrator")
      return table_.Open({"vibrator", "vibrator"});
    if (auto it = activityMethods_.find(method); it != activityMethods_.end()) return it->second(args);
  }
  if (o.kind == "vibrator" && method == "vibrate" && args.size() == 1) {
    // A long is a plain length; anything else must be an open effect handle, so an int32_t length
    // ends in HostError.
    if (std::get_if<int64_t>(&args[0])) {
      const int64_t ms = HostLong(args[0], method);
      Rumble("vibrate " + std::to_string(ms) + " ms", 0.6f, static_cast<int>(ms));
      return {};
    }
    const auto& e = table_.Get(HostObjectOf(args[0], method), method);
    if (e.kind != "effect") throw HostError("vibrate takes a length or an effect");
    if (e.name == "oneshot") {
      // A negative amplitude, such as DEFAULT_AMPLITUDE, plays at 0.6; others are divided by 255,
      // so 51 gives 0.2.
      Rumble("one-shot " + std::to_string(e.a) + " ms", e.b < 0 ? 0.6f : static_cast<float>(e.b) / 255.0f,
             static_cast<int>(e.a));
    } else {
      // Shapes of the predefined effects: click, double click, tick, heavy click.
      switch (e.a) {
        case 0: Rumble("click", 0.5f, 20); break;
        case 1: Rumble("double click", 0.7f, 80); break;
        case 2: Rumble("tick", 0.3f, 10); break;
        case 5: Rumble("heavy click", 1.0f, 50); break;
        default: throw HostError("no predefined effect " + std::to_string(e.a));
      }
    }
    return {};
  }
  throw HostError("no method " + o.kind + "." + method);
}

void DesktopHost::Release(HostObject handle) {
  if (handle) table_.Close(handle);
}

void DesktopHost::Rumble(const std::string& pattern, float strength, int milliseconds) {
  if (!hapticsTried_) {
    // Set before the search, so it runs once whether or not it finds a device; one plugged in
    // later is not looked for.
    hapticsTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0) {
      for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* gc = SDL_GameControllerOpen(i);
        if (gc && SDL_GameControllerHasRumble(gc)) controller_ = gc;
        else if (gc) SDL_GameControllerClose(gc);
      }
      // A haptic device is opened only when no controller can rumble, so at most one of
      // controller_ and haptic_ is set.
      if (!controller_ && SDL_NumHaptics() > 0) {
        SDL_Haptic* h = SDL_HapticOpen(0);
        if (h && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
        else if (h) SDL_HapticClose(h);
      }
    }
  }
  // Clamping keeps the product within 16 bits: 0.5 becomes 32767 and 1.0 becomes 65535.
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  if (controller_ &&
      SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), level, level,
                               static_cast<Uint32>(milliseconds)) == 0)
    return;
  if (haptic_ && SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), strength,
                                      static_cast<Uint32>(milliseconds)) == 0)
    return;
  Log::Debug("Vibration: " + pattern + " (no haptic device)");
}
