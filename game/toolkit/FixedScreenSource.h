/*
 * Answers screen queries from stored numbers instead of a device. The constructor derives the safe
 * area, native size and orientation from one width and height. After that each setter changes its
 * own values alone, so a caller that needs a consistent screen has to set them all.
 */
#pragma once
#include "game/toolkit/ScreenSource.h"

// A screen of given values that records what is set on it.
class FixedScreenSource : public ScreenSource {
 public:
  FixedScreenSource(int width, int height) : width_(width), height_(height), nativeWidth_(width), nativeHeight_(height) {
    safeArea_ = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    // A square counts as portrait: 1080 x 1080 gives Portrait, 1920 x 1080 LandscapeLeft.
    orientation_ = width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  }
  int width() const override { return width_; }
  int height() const override { return height_; }
  Rect safeArea() const override { return safeArea_; }
  int nativeWidth() const override { return nativeWidth_; }
  int nativeHeight() const override { return nativeHeight_; }
  ScreenOrientation orientation() const override { return orientation_; }
  void SetOrientation(ScreenOrientation o) override { orientation_ = o; }
  // Only records the four flags; the orientation stays as it was.
  void SetAutorotation(bool p, bool pu, bool ll, bool lr) override {
    autorotatePortrait = p;
    autorotatePortraitUpsideDown = pu;
    autorotateLandscapeLeft = ll;
    autorotateLandscapeRight = lr;
  }

  // Turning 1080 x 1920 into 1920 x 1080 here leaves orientation() at Portrait and the safe area
  // at its old size.
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetSafeArea(Rect r) { safeArea_ = r; }
  void SetNativeSize(int width, int height) {
    nativeWidth_ = width;
    nativeHeight_ = height;
  }

  bool autorotatePortrait = true;
  bool autorotatePortraitUpsideDown = true;
  bool autorotateLandscapeLeft = true;
  bool autorotateLandscapeRight = true;

 private:
  int width_, height_, nativeWidth_, nativeHeight_;
  Rect safeArea_;
  ScreenOrientation orientation_;
};
