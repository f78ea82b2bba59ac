/*
 * Reaches Android through the host bridge to vibrate, read screen sizes and uptime, and turn the
 * screen. The vibration presets all pass an effect name and a fallback length to
 * _VibrationAndroid, which picks the richest call the API level offers. The screen and clock calls
 * go to methods of the current activity, found anew each time through the Activity helper.
 */
#include "game/audio/NativeUtils.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"

namespace {
// The dollar sign is how Java's binary names mark a nested class, here VERSION inside Build.
constexpr const char* kVersionClass = "android.os.Build$VERSION";
constexpr const char* kEffectClass = "android.os.VibrationEffect";

// The entry class and the activity it holds, released in reverse order.
struct Activity {
  HostBridge& bridge;
  // Declared before activity, and members are destroyed in reverse, so the class handle outlives
  // the activity handle. If the lookup in the constructor throws, entry is still released.
  HostRef entry;
  HostRef activity;
  explicit Activity(HostBridge& b) : bridge(b), entry(b, b.FindClass(HostBridge::EntryClass)) {
    activity = HostRef(b, HostObjectOf(b.GetStatic(entry.get(), "currentActivity"), "currentActivity"));
  }
};

// Truncation toward zero of a host float; out-of-range or NaN reads as 0.
int Truncate(float v) {
  // Tested before the cast, because converting a float that does not fit in an int is undefined.
  // 7.9 gives 7 and -7.9 gives -7.
  if (!std::isfinite(v) || std::fabs(v) >= 2147483647.0f) return 0;
  return static_cast<int>(v);
}
}  // namespace

int NativeUtils::androidOSVersion() {
  HostBridge& b = HostBridge::Current();
  HostRef cls(b, b.FindClass(kVersionClass));
  return HostInt(b.GetStatic(cls.get(), "SDK_INT"), "SDK_INT");
}

int NativeUtils::getAndroidApiLevel() {
  const int level = androidOSVersion();
  Log::Info(std::to_string(level));
  return level;
}

void NativeUtils::_VibrationAndroid(const std::string& effectType, int64_t msec) {
  HostBridge& b = HostBridge::Current();
  Activity a(b);
  HostRef vibrator(b, HostObjectOf(b.Call(a.activity.get(), "getSystemService", {std::string("vibrator")}),
                                   "getSystemService"));
  const int api = androidOSVersion();
  // VibrationEffect exists only from API 26, so older devices get a plain timed vibration and the
  // effect name is ignored.
  if (api < 26) {
    b.Call(vibrator.get(), "vibrate", {msec});
    return;
  }
  HostRef effectClass(b, b.FindClass(kEffectClass));
  HostRef effect;
  // Predefined effects need API 29. The marker must be kept out of this branch, since it names no
  // field to look up. OnceStrong is a heavy click on 29, but a 50 ms one-shot on 28.
  if (effectType != vEffectOneShot && androidOSVersion() >= 29) {
    const int32_t id = HostInt(b.GetStatic(effectClass.get(), effectType), effectType);
    effect = HostRef(b, HostObjectOf(b.CallStatic(effectClass.get(), "createPredefined", {id}), "createPredefined"));
  } else {
    const int32_t amplitude = HostInt(b.GetStatic(effectClass.get(), "DEFAULT_AMPLITUDE"), "DEFAULT_AMPLITUDE");
    effect = HostRef(b, HostObjectOf(b.CallStatic(effectClass.get(), "createOneShot", {msec, amplitude}),
                                     "createOneShot"));
  }
  b.Call(vibrator.get(), "vibrate", {effect.get()});
}

void NativeUtils::PlayVibrationOnce() { _VibrationAndroid(vEffectClick, 20); }
void NativeUtils::PlayVibrationOnceStrong() { _VibrationAndroid(vEffectHClick, 50); }
void NativeUtils::PlayVibrationOnceWeak() { _VibrationAndroid(vEffectTick, 10); }
void NativeUtils::PlayVibrationDoubleStrong() { _VibrationAndroid(vEffectDClick, 80); }
// With the marker, this and the triple pattern are timed one-shots on API 29 and later too, so
// their length always counts.
void NativeUtils::PlayVibrationDoubleWeak() { _VibrationAndroid(vEffectOneShot, 100); }
void NativeUtils::PlayVibrationTriple() { _VibrationAndroid(vEffectOneShot, 200); }

void NativeUtils::PlayVibration(VibrationType vibrationType) {
  switch (vibrationType) {
    case VibrationType::Once: PlayVibrationOnce(); break;
    case VibrationType::OnceStrong: PlayVibrationOnceStrong(); break;
    case VibrationType::OnceWeak: PlayVibrationOnceWeak(); break;
    case VibrationType::DoubleStrong: PlayVibrationDoubleStrong(); break;
    case VibrationType::DoubleWeak: PlayVibrationDoubleWeak(); break;
    case VibrationType::Triple: PlayVibrationTriple(); break;
    // None and unknown values do nothing.
    default: break;
  }
}

// Lookup, call and conversion all sit inside the try, so a failure at any step gives 0, which
// callers can't tell from a real 0.
float NativeUtils::ActivityFloat(const char* method) {
  try {
    HostBridge& b = HostBridge::Current();
    Activity a(b);
    return HostFloat(b.Call(a.activity.get(), method, {}), method);
  } catch (const std::exception&) {
    return 0.0f;
  }
}

void NativeUtils::ActivityCall(const char* method) {
  try {
    HostBridge& b = HostBridge::Current();
    Activity a(b);
    b.Call(a.activity.get(), method, {});
  } catch (const std::exception&) {
  }
}

// The host answers with a float, so the size loses its fraction here.
int NativeUtils::getWidth() { return Truncate(ActivityFloat("getWidthPixels")); }
int NativeUtils::getHeight() { return Truncate(ActivityFloat("getHeightPixels")); }
int NativeUtils::getPointWidth() { return Truncate(ActivityFloat("getPointWidth")); }
int NativeUtils::getPointHeight() { return Truncate(ActivityFloat("getPointHeight")); }
void NativeUtils::forceOrientationLandscape() { ActivityCall("forceOrientationLandscape"); }
void NativeUtils::forceOrientationPortrait() { ActivityCall("forceOrientationPortrait"); }

int64_t NativeUtils::systemClockTime() {
  try {
    HostBridge& b = HostBridge::Current();
    Activity a(b);
    // Milliseconds to whole seconds, rounded down: 1999 gives 1.
    return HostLong(b.Call(a.activity.get(), "elapsedRealtime", {}), "elapsedRealtime") / 1000;
  } catch (const std::exception&) {
    return 0;
  }
}
