#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/render/Screen.h"
#include "engine/math/Rect.h"

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
ENUM_NAMES(DeviceOrientation, {DeviceOrientation::Unknown, "Unknown"}, {DeviceOrientation::Portrait, "Portrait"},
           {DeviceOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
           {DeviceOrientation::LandscapeLeft, "LandscapeLeft"}, {DeviceOrientation::LandscapeRight, "LandscapeRight"},
           {DeviceOrientation::FaceUp, "FaceUp"}, {DeviceOrientation::FaceDown, "FaceDown"});

// What the toolkit's screen helpers read and set on the platform's screen.
// The renderer's window provides one; FixedScreenSource stands in where there
// is none (headless runs, tests).
class ScreenSource {
 public:
  virtual ~ScreenSource() = default;
  virtual int width() const = 0;   // pixels
  virtual int height() const = 0;  // pixels
  virtual Rect safeArea() const = 0;
  // The panel's native size as the host reports it, whatever the orientation.
  virtual int nativeWidth() const = 0;
  virtual int nativeHeight() const = 0;
  virtual ScreenOrientation orientation() const = 0;
  virtual void SetOrientation(ScreenOrientation orientation) = 0;
  // Which orientations automatic rotation may turn to.
  virtual void SetAutorotation(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight) = 0;
};
