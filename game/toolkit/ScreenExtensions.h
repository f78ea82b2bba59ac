#pragma once
#include "engine/math/Rect.h"
#include "game/toolkit/ScreenSource.h"

class Behaviour;

enum class ScreenRotateState { Free = 0, LandscapeOnly = 1, PortraitOnly = 2 };
enum class SimpleDeviceOrientation { Unkown = 0, Portrait = 1, Landscape = 2 };

// Screen shape and safe area, read from the current ScreenSource.
struct ScreenExtensions {
  // The screen the helpers read; not owned. Null restores the engine's screen.
  static void SetSource(ScreenSource* source);
  static ScreenSource& source();

  // long side / short side > 1.7888889.
  static bool IsNarrowScreen();
  static bool HasSafeArea();
  static Rect GetSafeArea();
  // Insets scaled to a 1136-pixel-high layout; 0 when the safe area has no height.
  static int GetSafeAreaTop();
  static int GetSafeAreaBottom();
  static bool IsiPhoneX();
  // Limits automatic rotation; a screen in a now forbidden orientation is
  // turned, and one frame later (a routine on host) left to rotate on its own.
  static void ChangeScreenRotateState(Behaviour* host, ScreenRotateState state);
  static SimpleDeviceOrientation DeviceOrientationToSimpleDeviceOrientation(DeviceOrientation deviceOrientation);
};
