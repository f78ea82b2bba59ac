/*
 * Builds a fading line behind an object from positions recorded as it moves. LateUpdate picks a
 * clock and calls Advance, which ages and drops points, then records a new one if the object has
 * moved far enough. Draw turns what is left into a line, newest first, and hands its triangles to
 * the batch. The points stay in the space Here reports, so ToWorld must follow the same choice of
 * space.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineGeometry.h"

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // A trail re-enabled elsewhere must not join the old place to the new.
  points_.clear();
}

float TrailRenderer::WidthAt(float t) const {
  // With the default widths 0.1 and 0 and no curve keys, t = 0.5 gives 0.05 before the multiplier.
  const float w = widthCurve.length() > 0 ? widthCurve.Evaluate(t) : startWidth + (endWidth - startWidth) * t;
  return w * widthMultiplier;
}

Color TrailRenderer::ColorAt(float t) const {
  return colorGradient.empty() ? Color::Lerp(startColor, endColor, t) : colorGradient.Evaluate(t);
}

Vector3 TrailRenderer::Here() const {
  const Transform* parent = transform()->parent();
  return useWorldSpace || !parent ? transform()->position() : transform()->localPosition();
}

Matrix4x4 TrailRenderer::ToWorld() const {
  const Transform* parent = transform()->parent();
  return useWorldSpace || !parent ? Matrix4x4() : parent->localToWorldMatrix();
}

void TrailRenderer::LateUpdate() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void TrailRenderer::Advance(float dt) {
  for (auto& p : points_) p.age += std::max(dt, 0.0f);
  // Points are stored oldest first, so the first one young enough ends the expired run; if none
  // qualifies, the whole list goes.
  const auto old = std::find_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age <= time; });
  points_.erase(points_.begin(), old);
  if (!emitting) return;
  const Vector3 here = Here();
  // Distance is measured from the last recorded point, not the last frame, so slow movement still
  // adds up to a new point.
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= std::max(minVertexDistance, 0.0f))
    points_.push_back({here, 0.0f});
}

void TrailRenderer::Draw(RenderContext& ctx) {
  // Newest first; the object's own position leads while it emits.
  line_.clear();
  if (emitting && !points_.empty()) {
    const Vector3 here = Here();
    // Skips the leading point when it coincides with the newest recorded one, which would give a
    // segment of no length.
    if (Vector3::Distance(points_.back().position, here) > 1e-5f) line_.push_back(here);
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) line_.push_back(it->position);
  vertexCache_.clear();
  indexCache_.clear();
  if (line_.size() < 2) return;
  const Matrix4x4 m = ToWorld();
  if (!useWorldSpace)
    for (auto& p : line_) p = m.MultiplyPoint3x4(p);
  LineStyle style;
  style.width = [this](float t) { return WidthAt(t); };
  style.color = [this](float t) { return Color32(ColorAt(t)); };
  style.cornerVertices = numCornerVertices;
  style.capVertices = numCapVertices;
  BuildLineGeometry(line_, style, vertexCache_, indexCache_);
  if (indexCache_.empty()) return;
  Texture* tex = material_ && material_->mainTexture() ? material_->mainTexture().get() : nullptr;
  ctx.batch.DrawTriangles(vertexCache_, indexCache_, tex, material_.get());
}
