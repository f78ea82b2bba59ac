#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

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
  // Framing, for a camera hanging below the pivot: it leads toward the goal
  // by lookAhead units, and on screens taller than the reference it shows
  // groundBias (0..1) of the extra height above the course instead of half
  // above and half below, so less empty ground fills the bottom.
  float lookAhead = 0.0f;
  float groundBias = 0.0f;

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
  // +1 for a course that runs right, -1 for one that runs left.
  void SetCourseDirection(float direction) { courseDirection_ = direction < 0.0f ? -1.0f : 1.0f; }
  // The camera's place below the pivot, framing applied.
  Vector3 CameraOffset() const;

  void Awake() override;
  void LateUpdate() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("size", &CameraPivot::size);
    f.Add("mainCamera", &CameraPivot::mainCamera);
    f.Add("narrowSizeMagnification", &CameraPivot::narrowSizeMagnification);
    f.Add("sizeMagnification", &CameraPivot::sizeMagnification);
    f.Add("lookAhead", &CameraPivot::lookAhead);
    f.Add("groundBias", &CameraPivot::groundBias);
    f.Method("ChangeSize", &CameraPivot::ChangeSize);
  }

 private:
  void ApplySize();

  float courseDirection_ = 1.0f;
  Vector3 baseOffset_;
  bool hasBase_ = false;
};
