#pragma once
#include "engine/render/Renderer.h"

// Draws the MeshFilter's mesh on its object's transform with its material
// ("Unlit" when none). Opaque materials (render queue below 2500) draw
// first with depth testing; others take their place in the sorted 2D order.
class MeshRenderer : public Renderer {
 public:
  void Draw(RenderContext& ctx) override;
  template <class F>
  static void Fields(F& f) {
    Renderer::Fields(f);
  }
};
