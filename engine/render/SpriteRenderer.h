#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

// A sprite as a textured quad on its object's transform, tinted by color and
// mirrored about its pivot by flipX / flipY.
class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  void Draw(RenderContext& ctx) override;
  // The four corners in world space (bottom-left, top-left, top-right, bottom-right).
  void WorldCorners(Vector3 (&out)[4]) const;

  template <class F>
  static void Fields(F& f) {
    Renderer::Fields(f);
    f.Add("sprite", &SpriteRenderer::sprite);
    f.Add("color", &SpriteRenderer::color);
    f.Add("flipX", &SpriteRenderer::flipX);
    f.Add("flipY", &SpriteRenderer::flipY);
  }
};
