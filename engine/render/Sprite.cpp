/*
 * Turns a sprite's pixel rectangle into texture fractions; a pixelsPerUnit that is not positive
 * becomes 100, so size() has no zero divisor.
 */
#include "engine/render/Sprite.h"

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

Rect Sprite::uvRect() const {
  // Without usable dimensions the whole unit square stands in, avoiding division by zero.
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}
