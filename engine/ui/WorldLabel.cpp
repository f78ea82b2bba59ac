/*
 * Draws a text label in world space by letting the layout work in screen pixels and scaling its
 * glyph quads back to world units. Draw derives the pixel density from the current camera, lays
 * the text out again on each call, then sends one textured quad per glyph to the batch.
 */
#include "engine/ui/WorldLabel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

void WorldLabel::Draw(RenderContext& ctx) {
  Font* font = font_ ? font_.get() : Font::Default().get();
  if (text_.empty() || !font || fontSize_ <= 0.0f) return;
  // Screen pixels per world unit under this camera; 100 for a perspective one.
  const Camera& cam = ctx.camera;
  float ppu = cam.orthographic && cam.orthographicSize > 0.0f ? cam.pixelHeight() / (2.0f * cam.orthographicSize) : 100.0f;
  ppu = std::clamp(ppu, 1.0f, 4096.0f);
  // Rasterised at whole pixel sizes: the layout works in pixels of fontSize * ppu.
  const float pixelSize = std::clamp(fontSize_ * ppu, 1.0f, 512.0f);
  TextSettings s;
  s.font = font;
  // The layout takes a whole font size, so 50.5 pixels becomes 51.
  s.fontSize = std::max(1, static_cast<int>(std::lround(pixelSize)));
  s.scale = 1.0f;
  s.fontStyle = fontStyle_;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  // Uses the rounded size, not pixelSize, so letters stay exactly fontSize units tall: 0.5 / 50
  // gives 0.01, and a 4 by 1 box becomes 400 by 100 pixels.
  const float unitsPerPixel = fontSize_ / static_cast<float>(s.fontSize);
  const Rect box{-size_.x * 0.5f / unitsPerPixel, -size_.y * 0.5f / unitsPerPixel, size_.x / unitsPerPixel,
                 size_.y / unitsPerPixel};
  const TextLayoutResult layout = LayoutText(text_, s, box);
  const Matrix4x4 m = transform()->localToWorldMatrix();
  std::vector<Vertex2D> v(4);
  const uint32_t quad[6] = {0, 1, 2, 2, 3, 0};
  for (const PlacedGlyph& g : layout.glyphs) {
    Color c = color_;
    // A tinted glyph keeps its own RGB but still fades with the label: alpha 0.5 under a label
    // alpha of 0.5 gives 0.25.
    if (g.tinted) c = {g.color.r, g.color.g, g.color.b, g.color.a * color_.a};
    const float x0 = g.quad.xMin() * unitsPerPixel, y0 = g.quad.yMin() * unitsPerPixel;
    const float x1 = g.quad.xMax() * unitsPerPixel, y1 = g.quad.yMax() * unitsPerPixel;
    const Color32 c32(c);
    v[0] = {m.MultiplyPoint3x4({x0, y0, 0}), {g.uv.xMin(), g.uv.yMin()}, c32};
    v[1] = {m.MultiplyPoint3x4({x0, y1, 0}), {g.uv.xMin(), g.uv.yMax()}, c32};
    v[2] = {m.MultiplyPoint3x4({x1, y1, 0}), {g.uv.xMax(), g.uv.yMax()}, c32};
    v[3] = {m.MultiplyPoint3x4({x1, y0, 0}), {g.uv.xMax(), g.uv.yMin()}, c32};
    ctx.batch.DrawTriangles(v, quad, g.texture, material_.get());
  }
}
