#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Camera;

// The object the main camera hangs from. Sets the camera's orthographic size
// every late pass, widened on screens more elongated than the reference
// 750 x 1334 portrait so that the visible width stays the reference's.
class CameraPivot : public Behaviour {
 public:
  float size = 9.6f;  // base orthographic size (half the visible height)
  Ref<Camera> mainCamera;
  float narrowSizeMagnification = 1.0f;  // computed at creation on narrow screens
  float sizeMagnification = 1.0f;

  // long side / short side above 161 : 90.
  static constexpr float NarrowRatio = 1.7888889f;
  // 1334 : 750, the reference portrait screen.
  static constexpr float ReferenceRatio = 1.7786666f;
  static bool IsNarrowScreen(int width, int height);
  // (height / width) / ReferenceRatio.
  static float NarrowMagnification(int width, int height);

  float Size() const { return size; }
  float NarrowSizeMagnification() const { return narrowSizeMagnification; }
  float SizeMagnification() const { return sizeMagnification; }
  void ChangeSize(float newSize) { size = newSize; }
  // The size the camera gets.
  float OrthographicSize() const { return sizeMagnification * (narrowSizeMagnification * size); }

  void Awake() override;
  void LateUpdate() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("size", &CameraPivot::size);
    f.Add("mainCamera", &CameraPivot::mainCamera);
    f.Add("narrowSizeMagnification", &CameraPivot::narrowSizeMagnification);
    f.Add("sizeMagnification", &CameraPivot::sizeMagnification);
    f.Method("ChangeSize", &CameraPivot::ChangeSize);
  }

 private:
  void ApplySize();
};
