#pragma once
#include "game/toolkit/ScreenSource.h"

// The toolkit's view of the engine's screen: the render resolution, the safe
// area and the forced orientation of the window the game draws to.
class EngineScreenSource : public ScreenSource {
 public:
  int width() const override { return Screen::width(); }
  int height() const override { return Screen::height(); }
  Rect safeArea() const override { return Screen::safeArea(); }
  int nativeWidth() const override { return Screen::currentResolution().width; }
  int nativeHeight() const override { return Screen::currentResolution().height; }
  ScreenOrientation orientation() const override { return Screen::orientation(); }
  void SetOrientation(ScreenOrientation o) override { Screen::SetOrientation(o); }
  // A desktop window does not rotate by itself.
  void SetAutorotation(bool, bool, bool, bool) override {}
};
