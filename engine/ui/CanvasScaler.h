#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector2.h"

class Canvas;

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
ENUM_NAMES(ScaleMode, {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
           {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
ENUM_NAMES(ScreenMatchMode, {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
           {ScreenMatchMode::Expand, "Expand"}, {ScreenMatchMode::Shrink, "Shrink"});

// Sets the scale factor of the canvas on its object. ScaleWithScreenSize
// lays the UI out for referenceResolution and scales it to the screen:
// matchWidthOrHeight 0 fits the width, 1 the height, and values between blend
// the two on a logarithmic scale (so 0.5 on a screen twice as wide and as
// tall as the reference gives 2, not an average of unequal factors); Expand
// takes the smaller factor (the whole reference area stays visible), Shrink
// the larger.
class CanvasScaler : public Behaviour {
 public:
  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { scaleFactor_ = f; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }

  // Screen pixels per canvas unit on a screen of this size.
  float ComputeScaleFactor(Vector2 screenPixels) const;
  // Applies the factor to the canvas (the UI system calls this every frame).
  void Handle(Vector2 screenPixels);

  void OnDisable() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("uiScaleMode", &CanvasScaler::uiScaleMode_);
    f.Add("scaleFactor", &CanvasScaler::scaleFactor_);
    f.Add("referenceResolution", &CanvasScaler::referenceResolution_);
    f.Add("screenMatchMode", &CanvasScaler::screenMatchMode_);
    f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
    f.Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit_);
  }

 private:
  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vector2 referenceResolution_{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0.0f;
  float referencePixelsPerUnit_ = 100.0f;
};
