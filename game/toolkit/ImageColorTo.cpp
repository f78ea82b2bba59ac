/*
 * Changes a graphic's colour at once, or hands Begin a step that blends two stored colours. Both
 * fields must be set before Begin, since Apply reads them at each step.
 */
#include "game/toolkit/ImageColorTo.h"

#include "engine/math/Mathf.h"

void ImageColorTo::Awake() {
  if (!image.Get()) image = GetComponent<Graphic>();
}

void ImageColorTo::Apply(float l) {
  if (Graphic* g = image.Get()) g->SetColor(fromColor + (targetColor - fromColor) * Mathf::Clamp01(l));
}

void ImageColorTo::ChangeColor(Color target) {
  if (Graphic* g = image.Get()) g->SetColor(target);
}

void ImageColorTo::ChangeColor(Color target, float seconds, Act callback) {
  Graphic* g = image.Get();
  // Without a graphic both ends are equal, and the tween still starts with its callback.
  fromColor = g ? g->color() : target;
  targetColor = target;
  Begin([this](float l) { Apply(l); }, seconds, std::move(callback), EasingType::Linear);
}

void ImageColorTo::ChangeColor(Color from, Color target, float seconds, Act callback) {
  // Shows the start colour now, ahead of the first step.
  ChangeColor(from);
  fromColor = from;
  targetColor = target;
  Begin([this](float l) { Apply(l); }, seconds, std::move(callback), EasingType::Linear);
}
