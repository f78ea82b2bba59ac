#pragma once
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

// A line behind a moving object: a point is left each time the object has
// moved minVertexDistance from the last one, and points older than time
// seconds are dropped. Drawn like a LineRenderer from the object (fraction 0)
// back to the oldest point (1): width is widthCurve (when it has keys) or
// startWidth to endWidth, times widthMultiplier; colour is colorGradient
// (when it has keys) or startColor to endColor. With useWorldSpace off the
// points are kept in the parent's space, so the trail travels with the
// parent. Ages on scaled time, or real time with useUnscaledTime.
class TrailRenderer : public Renderer {
 public:
  float time = 5.0f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  AnimationCurve widthCurve;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  Gradient colorGradient;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool useWorldSpace = true;
  bool useUnscaledTime = false;
  int numCornerVertices = 0;
  int numCapVertices = 0;

  struct Point {
    Vector3 position;
    float age = 0.0f;
  };

  // Drops every point; the trail starts again from where the object is.
  void Clear();
  // Recorded points, oldest first (without the object's own position).
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }

  float WidthAt(float t) const;
  Color ColorAt(float t) const;
  void OnEnable() override;
  void LateUpdate() override;
  // Ages the points by dt and records the object's position.
  void Advance(float dt);
  void Draw(RenderContext& ctx) override;

  template <class F>
  static void Fields(F& f) {
    Renderer::Fields(f);
    f.Add("time", &TrailRenderer::time);
    f.Add("startWidth", &TrailRenderer::startWidth);
    f.Add("endWidth", &TrailRenderer::endWidth);
    f.Add("widthCurve", &TrailRenderer::widthCurve);
    f.Add("widthMultiplier", &TrailRenderer::widthMultiplier);
    f.Add("startColor", &TrailRenderer::startColor);
    f.Add("endColor", &TrailRenderer::endColor);
    f.Add("colorGradient", &TrailRenderer::colorGradient);
    f.Add("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Add("emitting", &TrailRenderer::emitting);
    f.Add("useWorldSpace", &TrailRenderer::useWorldSpace);
    f.Add("useUnscaledTime", &TrailRenderer::useUnscaledTime);
    f.Add("numCornerVertices", &TrailRenderer::numCornerVertices);
    f.Add("numCapVertices", &TrailRenderer::numCapVertices);
  }

 private:
  Vector3 Here() const;  // the object's position in the trail's space
  Matrix4x4 ToWorld() const;

  std::vector<Point> points_;
  std::vector<Vector3> line_;
  std::vector<Vertex2D> vertexCache_;
  std::vector<uint32_t> indexCache_;
};
