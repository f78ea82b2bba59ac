#pragma once
#include <cstdint>
#include <string>

#include "game/audio/VibrationType.h"

// Calls into the phone's host through the bridge: the six vibration
// patterns, chosen by the device's API level, the screen size, orientation
// and uptime. Each call opens and releases its own handles. The vibration
// calls let bridge failures through (after releasing what they opened); the
// screen and clock calls answer 0 instead.
class NativeUtils {
 public:
  static inline const std::string vEffectOneShot = "EFFECT_DEFAULT_AMPLITUDE";  // our marker, not a host field
  static inline const std::string vEffectClick = "EFFECT_CLICK";
  static inline const std::string vEffectDClick = "EFFECT_DOUBLE_CLICK";
  static inline const std::string vEffectHClick = "EFFECT_HEAVY_CLICK";
  static inline const std::string vEffectTick = "EFFECT_TICK";

  static void PlayVibration(VibrationType vibrationType);
  static void PlayVibrationOnce();
  static void PlayVibrationOnceStrong();
  static void PlayVibrationOnceWeak();
  static void PlayVibrationDoubleStrong();
  static void PlayVibrationDoubleWeak();
  static void PlayVibrationTriple();

  static int getWidth();
  static int getHeight();
  static int getPointWidth();
  static int getPointHeight();
  static void forceOrientationLandscape();
  static void forceOrientationPortrait();
  static int64_t systemClockTime();  // seconds of uptime
  static int getAndroidApiLevel();

  // Nothing on this platform.
  static bool enableReviewWindow() { return false; }
  static void reviewWindow(const std::string& /*appid*/) {}
  static void InitNotification() {}
  static void RegisterNotification() {}
  static void ScheduleNotification(int /*triggerInSeconds*/, const std::string& /*title*/,
                                   const std::string& /*message*/, int /*id*/) {}
  static void CancelAllNotifications() {}
  static void ShowAlert(const std::string& /*title*/, const std::string& /*message*/) {}
  static void PlayVibrationShortStrongOne() {}
  static void PlayVibrationShortStrongTwo() {}
  static void PlayVibrationShortWeakOne() {}
  static void PlayVibrationShortWeakTwo() {}
  static void PlayVibrationShortWeakThree() {}
  static void SetupHapticEngine() {}
  static void PlayHapticEngine(float /*intensity*/, float /*sharpness*/, float /*duration*/, bool /*sustained*/) {}
  static void PlayHapticEngine(float /*intensity*/, float /*sharpness*/, float /*duration*/, bool /*sustained*/,
                               int /*eventCount*/, float /*interval*/) {}

 private:
  static void _VibrationAndroid(const std::string& effectType, int64_t msec = 50);
  static int androidOSVersion();
  static float ActivityFloat(const char* method);
  static void ActivityCall(const char* method);
};
