#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"

// Scrolls the texture of the raw image on its object, in texture units per
// second of scaled time (so it slows and stops with the game's time scale).
// Without a raw image it scrolls a world renderer instead, through the
// "_UvRect" of its material (a shader such as Shaders/ScrollSprite), so a
// layer can scroll behind the world as well as over it.
// With isStretchWidth the texture keeps its proportions on screens of
// another shape than 9:16.
class ImageScroller : public Behaviour {
 public:
  float speedX = 0.0f;
  float speedY = 0.0f;
  bool isStretchWidth = false;
  Rect rect{0, 0, 1, 1};

  void Awake() override;
  void LateUpdate() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("speedX", &ImageScroller::speedX);
    f.Add("speedY", &ImageScroller::speedY);
    f.Add("isStretchWidth", &ImageScroller::isStretchWidth);
  }

 protected:
  virtual float Step() const;

 private:
  Ref<RawImage> image_;
  Ref<Renderer> renderer_;
};

// The same on unscaled time: it keeps scrolling while the game is paused.
class ImageScrollerUnscaled : public ImageScroller {
 public:
  template <class F>
  static void Fields(F& f) {
    ImageScroller::Fields(f);
  }

 protected:
  float Step() const override;
};
