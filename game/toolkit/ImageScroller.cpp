#include "game/toolkit/ImageScroller.h"

#include "engine/core/Time.h"
#include "game/toolkit/ScreenExtensions.h"

void ImageScroller::Awake() {
  image_ = GetComponent<RawImage>();
  if (RawImage* img = image_.Get()) rect = img->uvRect();
  const ScreenSource& s = ScreenExtensions::source();
  if (isStretchWidth && s.height() > 0)
    rect.width *= (static_cast<float>(s.width()) / static_cast<float>(s.height())) / 0.5625f;
}

float ImageScroller::Step() const { return Time::deltaTime(); }
float ImageScrollerUnscaled::Step() const { return Time::unscaledDeltaTime(); }

void ImageScroller::LateUpdate() {
  const float dt = Step();
  rect.x += speedX * dt;
  rect.y += speedY * dt;
  if (RawImage* img = image_.Get()) img->SetUvRect(rect);
}
