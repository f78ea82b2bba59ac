#pragma once
#include "engine/math/Rect.h"

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

// The screen the game draws to, process-wide like a phone's. width/height
// are the render resolution in pixels: the window's drawable size, unless
// SetResolution chose another, in which case frames are drawn at that size
// and stretched to the window (the render scale of slow devices). The safe
// area is a setting on desktop (insets in pixels of the window); without a
// window the screen is 540 x 960 until told otherwise.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // The window's drawable size, whatever the render resolution.
  static Resolution currentResolution();
  // Render at width x height (clamped to at least 1 pixel); fullscreen
  // switches the window. Asking for the window's own size ends the scaling.
  static void SetResolution(int width, int height, bool fullscreen);
  static bool fullScreen();
  static void SetFullScreen(bool on);
  // Render size / window size; 1 when not scaled.
  static float renderScaleX();
  static float renderScaleY();

  // The part of the screen clear of notches and rounded corners, in render pixels.
  static Rect safeArea();
  // Desktop setting: insets from the window's edges in window pixels.
  static void SetSafeAreaInsets(float left, float right, float top, float bottom);

  // A forced orientation, or AutoRotation (then the shape of the screen decides).
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation o);

  // Called by the renderer each frame with the window's facts.
  static void SetNativeSize(int width, int height, float dpi);
  static void SetFullScreenState(bool on) { fullScreenState() = on; }
  // Back to a 540 x 960 screen without scaling, insets or forced orientation.
  static void Reset();
  // A pending full-screen switch for the window, if any (taken by the renderer).
  static int TakeFullScreenRequest();  // -1 none, 0 off, 1 on

 private:
  static bool& fullScreenState();
};
