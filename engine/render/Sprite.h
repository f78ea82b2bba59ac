#pragma once
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

// A rectangle of a texture drawn as a quad: `rect` in texture pixels,
// `pivot` as a fraction of the rectangle (0.5, 0.5 is its centre), and
// `pixelsPerUnit` texture pixels per world unit. A ".png" loaded as a Sprite
// covers the whole image, pivot at the centre, 100 pixels per unit.
class Sprite : public Asset {
 public:
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
  }

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units and the uv rectangle within the texture.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  Rect uvRect() const;
  // Edges kept unstretched when a UI image draws the sprite sliced, in
  // texture pixels: x left, y bottom, z right, w top. None by default.
  Vector4 border() const { return border_; }
  void SetBorder(Vector4 b) { border_ = b; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
};
