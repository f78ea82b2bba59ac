/*
 * Supplies a line's points, width and colour to BuildLineGeometry and hands the triangles to the
 * batch. Draw rebuilds the geometry on every call, so changes to points, fields or transform show
 * at once with no dirty flag to set; the two cache vectors only save allocations.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/render/LineGeometry.h"
#include "engine/render/Texture2D.h"

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

Vector3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) return {};
  return positions_[static_cast<size_t>(i)];
}

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i < 0 || i >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(i) + " outside " + std::to_string(positionCount()) +
               " points");
    return;
  }
  positions_[static_cast<size_t>(i)] = p;
}

float LineRenderer::WidthAt(float t) const {
  // From 0.2 to 0.6 at t = 0.25 this gives 0.3, and a multiplier of 2 makes it 0.6. One key in the
  // curve is enough to put both end widths out of use.
  const float w = widthCurve.length() > 0 ? widthCurve.Evaluate(t) : startWidth + (endWidth - startWidth) * t;
  return w * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
  return colorGradient.empty() ? Color::Lerp(startColor, endColor, t) : colorGradient.Evaluate(t);
}

void LineRenderer::BuildGeometry(std::vector<Vertex2D>& v, std::vector<uint32_t>& idx) const {
  // BuildLineGeometry appends, so old triangles would stay without this. It also means fewer than
  // two points give empty lists, which Draw skips.
  v.clear();
  idx.clear();
  if (positions_.size() < 2) return;
  LineStyle style;
  // The functions capture this and are called only while the geometry is built, so style must not
  // outlive the call.
  style.width = [this](float t) { return WidthAt(t); };
  style.color = [this](float t) { return Color32(ColorAt(t)); };
  style.cornerVertices = numCornerVertices;
  style.capVertices = numCapVertices;
  style.loop = loop;
  if (useWorldSpace) {
    BuildLineGeometry(positions_, style, v, idx);
    return;
  }
  // Local points: width is measured in world units, as in world space.
  Scratch<std::vector<Vector3>> world;
  world->resize(positions_.size());
  const Matrix4x4 m = transform()->localToWorldMatrix();
  for (size_t i = 0; i < world->size(); ++i) (*world)[i] = m.MultiplyPoint3x4(positions_[i]);
  BuildLineGeometry(*world, style, v, idx);
}

void LineRenderer::Draw(RenderContext& ctx) {
  BuildGeometry(vertexCache_, indexCache_);
  if (indexCache_.empty()) return;
  Texture* tex = material_ && material_->mainTexture() ? material_->mainTexture().get() : nullptr;
  ctx.batch.DrawTriangles(vertexCache_, indexCache_, tex, material_.get());
}
