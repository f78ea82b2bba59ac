/*
 * Shifts a texture's UV rectangle a little in each LateUpdate. Awake picks the target once, a raw
 * image first and otherwise a renderer whose shared material has the property, and reads the
 * starting rectangle from it. LateUpdate then advances that rectangle by speed times Step() and
 * writes it back; the unscaled class replaces only Step().
 */
#include "game/toolkit/ImageScroller.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/ScreenExtensions.h"

namespace {
const char* const UvRect = "_UvRect";
}  // namespace

void ImageScroller::Awake() {
  image_ = GetComponent<RawImage>();
  if (RawImage* img = image_.Get()) {
    rect = img->uvRect();
    // A scrolled texture only tiles when it repeats.
    if (img->texture()) img->texture()->SetWrapMode(TextureWrapMode::Repeat);
  } else if (auto* r = GetComponent<Renderer>(); r && r->sharedMaterial() && r->sharedMaterial()->HasProperty(UvRect)) {
    renderer_ = r;
    // A material that holds no value for the property starts from the whole texture.
    const Vector4 v = r->sharedMaterial()->HasValue(UvRect) ? r->sharedMaterial()->GetVector(UvRect) : Vector4{0, 0, 1, 1};
    rect = Rect(v.x, v.y, v.z, v.w);
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(r); sprite && sprite->sprite && sprite->sprite->texture())
      sprite->sprite->texture()->SetWrapMode(TextureWrapMode::Repeat);
  }
  const ScreenSource& s = ScreenExtensions::source();
  // A 1080 x 1080 screen has the ratio 1, and 1 / 0.5625 widens the rectangle about 1.78 times.
  // The height test keeps zero out of the division.
  if (isStretchWidth && s.height() > 0)
    rect.width *= (static_cast<float>(s.width()) / static_cast<float>(s.height())) / 0.5625f;
}

float ImageScroller::Step() const { return Time::deltaTime(); }
float ImageScrollerUnscaled::Step() const { return Time::unscaledDeltaTime(); }

void ImageScroller::LateUpdate() {
  const float dt = Step();
  rect.x += speedX * dt;
  rect.y += speedY * dt;
  if (RawImage* img = image_.Get()) {
    img->SetUvRect(rect);
  } else if (Renderer* r = renderer_.Get()) {
    r->material()->SetVector(UvRect, Vector4{rect.x, rect.y, rect.width, rect.height});
  }
}
