/*
 * Combines a sensor reading with the screen's size into one orientation and raises events when
 * either result or size changes. Start stores the first state and announces it; Update compares
 * each frame against that state. When nothing has changed, Update instead compares the native
 * panel size and may ask the screen source to turn.
 */
#include "game/toolkit/DeviceOrientationChecker.h"

#include "game/toolkit/ScreenExtensions.h"

namespace {
// One reading shared by all checkers, Unknown until SetReading is called.
DeviceOrientation& SensorReading() {
  static DeviceOrientation r = DeviceOrientation::Unknown;
  return r;
}
}  // namespace

DeviceOrientation DeviceOrientationChecker::Reading() { return SensorReading(); }
void DeviceOrientationChecker::SetReading(DeviceOrientation reading) { SensorReading() = reading; }

// The screen's shape overrules the sensor: LandscapeRight on a 1080 x 1920 screen gives Portrait.
// The reading only decides which way up when it agrees with the shape.
DeviceOrientation DeviceOrientationChecker::Orientation(DeviceOrientation r, int w, int h) const {
  // A square screen counts as landscape.
  const bool tall = w < h;
  switch (r) {
    case DeviceOrientation::PortraitUpsideDown:
      return tall ? r : DeviceOrientation::LandscapeLeft;
    case DeviceOrientation::LandscapeRight:
      return tall ? DeviceOrientation::Portrait : r;
    case DeviceOrientation::Portrait:
    case DeviceOrientation::LandscapeLeft:
      return tall ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
    case DeviceOrientation::Unknown:
    case DeviceOrientation::FaceUp:
    case DeviceOrientation::FaceDown:
      // A flat or missing reading says nothing about direction, so the last result holds while the
      // size is the same; after a resize the shape decides.
      if (stored_ && w == lastWidth_ && h == lastHeight_) return deviceOrientation_;
      return tall ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
  }
  return r;  // a reading beyond the known ones passes through
}

void DeviceOrientationChecker::Start() {
  if (ScreenExtensions::IsNarrowScreen()) {
    // Stops at the shorter list, so a scaler without a match value is left alone.
    for (size_t i = 0; i < canvasScalers.size() && i < matchValues.size(); ++i)
      if (CanvasScaler* s = canvasScalers[i].Get()) s->SetMatchWidthOrHeight(matchValues[i] < 0.0f ? 0.8214286f : matchValues[i]);
  }
  const ScreenSource& screen = ScreenExtensions::source();
  const DeviceOrientation o = Orientation(Reading(), screen.width(), screen.height());
  lastWidth_ = screen.width();
  lastHeight_ = screen.height();
  deviceOrientation_ = o;
  // Set before the events go out, so listeners already see the new state; it also lets Update
  // begin its work.
  stored_ = true;
  RaiseChange();
}

void DeviceOrientationChecker::RaiseChange() {
  if (ScreenExtensions::IsNarrowScreen()) {
    for (const auto& ref : cameras) {
      Camera* cam = ref.Get();
      if (!cam) continue;
      // Portrait trims the height, leaving about 0.042 at one end and 0.054 at the other;
      // landscape trims the width by about 0.079 on both sides.
      if (IsPortrait(deviceOrientation_)) cam->rect = Rect(0.0f, 0.041871905f, 1.0f, 0.9039409f);
      if (IsLandscape(deviceOrientation_)) cam->rect = Rect(0.078817725f, 0.0f, 0.84236455f, 1.0f);
    }
  }
  // Viewports are set by now, so listeners see them; the general event comes before the specific
  // one.
  onChangeDeviceOrientation.Invoke(deviceOrientation_);
  if (IsPortrait(deviceOrientation_)) onChangeToDeviceOrientationPortrait.Invoke(deviceOrientation_);
  if (IsLandscape(deviceOrientation_)) onChangeToDeviceOrientationLandscape.Invoke(deviceOrientation_);
}

void DeviceOrientationChecker::Update() {
  if (!stored_) return;
  ScreenSource& screen = ScreenExtensions::source();
  const int w = screen.width(), h = screen.height();
  // Must be worked out before the last size is updated, since Orientation compares against it.
  const DeviceOrientation o = Orientation(Reading(), w, h);
  // A new size alone also raises the events, even if the orientation stays the same.
  if (o != deviceOrientation_ || w != lastWidth_ || h != lastHeight_) {
    deviceOrientation_ = o;
    lastWidth_ = w;
    lastHeight_ = h;
    RaiseChange();
    return;
  }
  // The panel itself may stand otherwise than the screen we draw to: ask the
  // host to turn it.
  const DeviceOrientation native = Orientation(Reading(), screen.nativeWidth(), screen.nativeHeight());
  // For example, drawing at 1920 x 1080 on a 1080 x 1920 panel without a sensor gives
  // LandscapeLeft against Portrait, so Portrait is requested. This repeats each frame until the
  // two agree.
  if (native != deviceOrientation_)
    screen.SetOrientation(IsPortrait(native) ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft);
}
