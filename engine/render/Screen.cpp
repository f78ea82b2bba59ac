/*
 * Holds one static screen state: the window's native size, an optional requested render size, the
 * insets and a pending full-screen request. Width and height give the requested size if there is
 * one, else the native size, and the render scale is their ratio to the native size. SetNativeSize
 * brings in window changes, while SetResolution and SetFullScreen only record what is wanted.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace {
struct ScreenState {
  int nativeW = 540, nativeH = 960;
  float dpi = 96.0f;
  int requestedW = 0, requestedH = 0;  // 0: follow the window
  float insetL = 0, insetR = 0, insetT = 0, insetB = 0;
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;
  // -1 means no request, 0 asks for windowed and 1 for full screen.
  int fullScreenRequest = -1;
  bool fullScreen = false;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().requestedW > 0 ? S().requestedW : S().nativeW; }
int Screen::height() { return S().requestedH > 0 ? S().requestedH : S().nativeH; }
float Screen::dpi() { return S().dpi; }
Resolution Screen::currentResolution() { return {S().nativeW, S().nativeH, 60}; }

void Screen::SetResolution(int w, int h, bool fullscreen) {
  auto& s = S();
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Asking for the native size clears the request, so the render size follows later window resizes
  // exactly.
  if (w == s.nativeW && h == s.nativeH) {
    s.requestedW = s.requestedH = 0;
  } else {
    s.requestedW = w;
    s.requestedH = h;
  }
  if (fullscreen != s.fullScreen) s.fullScreenRequest = fullscreen ? 1 : 0;
}

bool& Screen::fullScreenState() { return S().fullScreen; }
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool on) { S().fullScreenRequest = on ? 1 : 0; }
// Reading the request also clears it, so each one is handed out once.
int Screen::TakeFullScreenRequest() {
  int r = S().fullScreenRequest;
  S().fullScreenRequest = -1;
  return r;
}

float Screen::renderScaleX() { return static_cast<float>(width()) / static_cast<float>(std::max(S().nativeW, 1)); }
float Screen::renderScaleY() { return static_cast<float>(height()) / static_cast<float>(std::max(S().nativeH, 1)); }

Rect Screen::safeArea() {
  const auto& s = S();
  const float sx = renderScaleX(), sy = renderScaleY();
  const float w = static_cast<float>(width()), h = static_cast<float>(height());
  // Insets are stored in native pixels and scaled to render pixels: 40 on a 1000-wide window drawn
  // at 500 becomes 20. Left and bottom are limited first and the opposite side gets at most the
  // rest, so the area never has a negative size.
  const float l = std::min(s.insetL * sx, w), r = std::min(s.insetR * sx, w - l);
  const float b = std::min(s.insetB * sy, h), t = std::min(s.insetT * sy, h - b);
  return {l, b, w - l - r, h - b - t};
}

void Screen::SetSafeAreaInsets(float left, float right, float top, float bottom) {
  auto& s = S();
  // NaN would pass std::max and spread into every anchor.
  auto valid = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
  s.insetL = valid(left);
  s.insetR = valid(right);
  s.insetT = valid(top);
  s.insetB = valid(bottom);
}

ScreenOrientation Screen::orientation() {
  if (S().orientation != ScreenOrientation::AutoRotation) return S().orientation;
  // Without a fixed orientation the shape decides, and a square counts as portrait.
  return height() >= width() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }

void Screen::SetNativeSize(int w, int h, float dpi) {
  auto& s = S();
  w = std::max(w, 1);
  h = std::max(h, 1);
  // A resized window keeps the render scale, not the render size, so the
  // stretched frame keeps the window's shape.
  if (s.requestedW > 0 && (w != s.nativeW || h != s.nativeH)) {
    // This needs the old native size, so it runs before the new one is stored. With 500 requested
    // on a 1000-wide window, shrinking to 800 gives 400. The double keeps the product from
    // overflowing an int.
    s.requestedW = std::max(1, static_cast<int>(std::lround(static_cast<double>(s.requestedW) * w / s.nativeW)));
    s.requestedH = std::max(1, static_cast<int>(std::lround(static_cast<double>(s.requestedH) * h / s.nativeH)));
  }
  s.nativeW = w;
  s.nativeH = h;
  if (dpi > 0.0f) s.dpi = dpi;
  // A request that now equals the native size goes back to following the window.
  if (s.requestedW == s.nativeW && s.requestedH == s.nativeH) s.requestedW = s.requestedH = 0;
}

void Screen::Reset() { S() = ScreenState{}; }
