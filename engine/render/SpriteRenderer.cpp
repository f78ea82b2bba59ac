#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Batch2D.h"

void SpriteRenderer::WorldCorners(Vector3 (&out)[4]) const {
  const Vector2 size = sprite->size();
  const Vector2 pivot = sprite->pivot();
  float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  float y0 = -pivot.y * size.y, y1 = y0 + size.y;
  // Mirroring about the pivot keeps the pivot where it is.
  if (flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
  if (flipY) std::swap(y0, y1), y0 = -y0, y1 = -y1;
  const Matrix4x4 m = transform()->localToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({x0, y0, 0});
  out[1] = m.MultiplyPoint3x4({x0, y1, 0});
  out[2] = m.MultiplyPoint3x4({x1, y1, 0});
  out[3] = m.MultiplyPoint3x4({x1, y0, 0});
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!sprite) return;
  Vector3 corners[4];
  WorldCorners(corners);
  Rect uv = sprite->uvRect();
  // Mirrored corners carry mirrored uvs: swap the uv edges instead of the quad's.
  if (flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
  if (flipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
  ctx.batch.DrawQuad(corners, uv, Color32(color), sprite->texture().get(), material_.get());
}
