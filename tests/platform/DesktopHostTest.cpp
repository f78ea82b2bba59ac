#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DesktopHost.h"

namespace {
TEST(DesktopHostTest, AnswersTheActivityAndVibratorCallsAndLogsAPatternWithoutAHapticDevice) {
  DesktopHost host;
  {
    // The HostRef locals live in this inner block so that they are gone before the open handles
    // are counted.
    HostRef entry(host, host.FindClass(HostBridge::EntryClass));
    HostRef activity(host, HostObjectOf(host.GetStatic(entry.get(), "currentActivity"), "activity"));
    const int64_t t0 = HostLong(host.Call(activity.get(), "elapsedRealtime", {}), "t0");
    const int64_t t1 = HostLong(host.Call(activity.get(), "elapsedRealtime", {}), "t1");
    EXPECT_GE(t1, t0) << "monotonic";
    EXPECT_EQ(HostFloat(host.Call(activity.get(), "getWidthPixels", {}), "w"), 0.0f) << "no window";
    EXPECT_NO_THROW(host.Call(activity.get(), "forceOrientationPortrait", {}));
    EXPECT_THROW(host.Call(activity.get(), "noSuchMethod", {}), HostError);
    // The handler receives the arguments alone, without the target object, so two arguments give
    // 2.
    host.AddActivityMethod("share", [](const std::vector<HostValue>& a) -> HostValue { return static_cast<int32_t>(a.size()); });
    EXPECT_EQ(HostInt(host.Call(activity.get(), "share", {std::string("x"), int32_t{1}}), "share"), 2);

    HostRef vibrator(host, HostObjectOf(host.Call(activity.get(), "getSystemService", {std::string("vibrator")}), "v"));
    HostRef effects(host, host.FindClass("android.os.VibrationEffect"));
    const int32_t click = HostInt(host.GetStatic(effects.get(), "EFFECT_CLICK"), "click");
    HostRef effect(host, HostObjectOf(host.CallStatic(effects.get(), "createPredefined", {click}), "effect"));
    // Cleared here so that only the two vibrate calls below can add matching lines.
    Log::Clear();
    host.Call(vibrator.get(), "vibrate", {effect.get()});
    host.Call(vibrator.get(), "vibrate", {int64_t{40}});
    size_t lines = 0;
    // rfind with position 0 is a prefix test; its bool adds 0 or 1.
    for (const auto& e : Log::Recent()) lines += e.text.rfind("Vibration: ", 0) == 0;
    // CI machines have no rumble device: one line per pattern there.
    EXPECT_EQ(lines, host.hasRumble() ? 0u : 2u);
    EXPECT_THROW(host.FindClass("java.lang.Nothing"), HostError);
  }
  EXPECT_EQ(host.openHandles(), 0u);
}
}  // namespace
