/*
 * Answers questions about the screen's shape and safe area and limits its rotation, through one
 * replaceable ScreenSource. The helpers that need the screen ask source() when they are called, so
 * a source given to SetSource counts from the next call on, even for a rotation release that is
 * still waiting for its frame. Nothing measured is kept between calls.
 */
#include "game/toolkit/ScreenExtensions.h"

#include <algorithm>

#include "game/toolkit/EngineScreenSource.h"
#include "game/toolkit/TimedCallExtensions.h"

namespace {
// Has to be replaced or cleared before the object it points to is destroyed, as source()
// dereferences it.
ScreenSource* current = nullptr;

// Built at the first call, so a program that sets its own source beforehand does not construct it.
EngineScreenSource& EngineScreen() {
  static EngineScreenSource screen;
  return screen;
}

bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

// Turned one frame after the orientation was forced, so the platform has
// applied the forced one before rotation is free again.
void ReleaseNextFrame(Behaviour* host) {
  // With no host there is nothing to run the wait on, so rotation is freed within the same call.
  if (!host) {
    ScreenExtensions::source().SetOrientation(ScreenOrientation::AutoRotation);
    return;
  }
  TimedCallExtensions::CallWaitForOneFrame(
      host, [] { ScreenExtensions::source().SetOrientation(ScreenOrientation::AutoRotation); });
}
}  // namespace

void ScreenExtensions::SetSource(ScreenSource* source) { current = source; }
ScreenSource& ScreenExtensions::source() { return current ? *current : EngineScreen(); }

bool ScreenExtensions::IsNarrowScreen() {
  const ScreenSource& s = source();
  const float longSide = static_cast<float>(std::max(s.width(), s.height()));
  const float shortSide = static_cast<float>(std::min(s.width(), s.height()));
  // 1920 × 1080 gives 1.78 and is not narrow, 2436 × 1125 gives 2.17 and is, whichever way the
  // screen is held. A short side of 0 answers false instead of dividing by it.
  return shortSide > 0.0f && longSide / shortSide > 1.7888889f;
}

bool ScreenExtensions::HasSafeArea() {
  const ScreenSource& s = source();
  const Rect safe = s.safeArea();
  // Only the longer axis is compared (height for a square), so an inset on the shorter one goes
  // unnoticed. The cast drops fractions of a pixel.
  if (s.height() >= s.width()) return s.height() != static_cast<int>(safe.height);
  return s.width() != static_cast<int>(safe.width);
}

Rect ScreenExtensions::GetSafeArea() { return source().safeArea(); }

int ScreenExtensions::GetSafeAreaTop() {
  const ScreenSource& s = source();
  const Rect safe = s.safeArea();
  if (!(safe.height > 0.0f)) return 0;
  // What remains above the safe area, since y is the gap below it. The divisor is the safe height,
  // not the screen's: height 2436 with safe y 102 and height 2202 leaves 132, and 132 / 2202 ×
  // 1136 gives 68.
  return static_cast<int>((static_cast<float>(s.height()) - safe.height - safe.y) / safe.height * 1136.0f);
}

int ScreenExtensions::GetSafeAreaBottom() {
  const Rect safe = source().safeArea();
  if (!(safe.height > 0.0f)) return 0;
  // With the same numbers 102 / 2202 × 1136 is 52.6, cut to 52.
  return static_cast<int>(safe.y / safe.height * 1136.0f);
}

bool ScreenExtensions::IsiPhoneX() {
  const ScreenSource& s = source();
  // Sorted, so the exact size matches below hold whichever side is reported as the width.
  const int a = std::min(s.nativeWidth(), s.nativeHeight());
  const int b = std::max(s.nativeWidth(), s.nativeHeight());
  return (a == 1125 && b == 2436) || (a == 828 && b == 1792) || (a == 1242 && b == 2688);
}

void ScreenExtensions::ChangeScreenRotateState(Behaviour* host, ScreenRotateState state) {
  ScreenSource& s = source();
  switch (state) {
    case ScreenRotateState::Free:
      s.SetAutorotation(true, true, true, true);
      break;
    case ScreenRotateState::LandscapeOnly:
      s.SetAutorotation(false, false, true, true);
      // A screen already in landscape keeps the side it is on; only a portrait one is forced
      // round.
      if (IsPortrait(s.orientation())) {
        s.SetOrientation(ScreenOrientation::LandscapeLeft);
        ReleaseNextFrame(host);
      }
      break;
    case ScreenRotateState::PortraitOnly:
      s.SetAutorotation(true, true, false, false);
      if (IsLandscape(s.orientation())) {
        s.SetOrientation(ScreenOrientation::Portrait);
        ReleaseNextFrame(host);
      }
      break;
  }
}

SimpleDeviceOrientation ScreenExtensions::DeviceOrientationToSimpleDeviceOrientation(DeviceOrientation o) {
  switch (o) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
      return SimpleDeviceOrientation::Portrait;
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight:
      return SimpleDeviceOrientation::Landscape;
    // Unknown, FaceUp and FaceDown do not tell how the screen is turned, so its shape decides; a
    // square one counts as Landscape.
    default: {
      const ScreenSource& s = source();
      return s.width() < s.height() ? SimpleDeviceOrientation::Portrait : SimpleDeviceOrientation::Landscape;
    }
  }
}
