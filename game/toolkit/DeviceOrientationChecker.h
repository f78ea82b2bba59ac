#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "game/toolkit/ScreenSource.h"


using ChangeDeviceOrientationEvent = SceneEvent<DeviceOrientation>;

// Follows the device's orientation (on desktop, the window's shape: there is
// no sensor) and tells the scene when it changes. On narrow screens it also
// sets the listed canvas scalers' match values and the cameras' viewports.
class DeviceOrientationChecker : public Behaviour {
 public:
  std::vector<Ref<CanvasScaler>> canvasScalers;
  std::vector<float> matchValues;  // parallel to canvasScalers; negative: 0.8214286
  std::vector<Ref<Camera>> cameras;
  ChangeDeviceOrientationEvent onChangeDeviceOrientation;
  ChangeDeviceOrientationEvent onChangeToDeviceOrientationPortrait;
  ChangeDeviceOrientationEvent onChangeToDeviceOrientationLandscape;

  DeviceOrientation deviceOrientation() const { return deviceOrientation_; }

  // The orientation for a sensor reading and a screen size.
  DeviceOrientation Orientation(DeviceOrientation reading, int width, int height) const;

  // The platform's sensor reading; Unknown where there is no sensor.
  static DeviceOrientation Reading();
  static void SetReading(DeviceOrientation reading);

  static bool IsPortrait(DeviceOrientation o) {
    return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown;
  }
  static bool IsLandscape(DeviceOrientation o) {
    return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
  }

  void Start() override;
  void Update() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("canvasScalers", &DeviceOrientationChecker::canvasScalers);
    f.Add("matchValues", &DeviceOrientationChecker::matchValues);
    f.Add("cameras", &DeviceOrientationChecker::cameras);
    f.Add("onChangeDeviceOrientation", &DeviceOrientationChecker::onChangeDeviceOrientation);
    f.Add("onChangeToDeviceOrientationPortrait", &DeviceOrientationChecker::onChangeToDeviceOrientationPortrait);
    f.Add("onChangeToDeviceOrientationLandscape", &DeviceOrientationChecker::onChangeToDeviceOrientationLandscape);
  }

 private:
  void RaiseChange();

  DeviceOrientation deviceOrientation_ = DeviceOrientation::Unknown;
  bool stored_ = false;
  int lastWidth_ = 0, lastHeight_ = 0;
};
