#pragma once
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

// A polyline through its points. Width along the line is widthCurve (when it
// has keys) or startWidth to endWidth, times widthMultiplier; colour is
// colorGradient (when it has keys) or startColor to endColor. Points are in
// world space when useWorldSpace, else in the object's local space.
// numCornerVertices > 0 rounds the joins, numCapVertices > 0 the ends.
class LineRenderer : public Renderer {
 public:
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  AnimationCurve widthCurve;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  Gradient colorGradient;
  int numCornerVertices = 0;
  int numCapVertices = 0;
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const;  // the origin for an index outside the line
  void SetPosition(int index, Vector3 p);  // ignored (with an error) outside the line
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  float WidthAt(float t) const;
  Color ColorAt(float t) const;
  // The line's triangles in world space.
  void BuildGeometry(std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices) const;
  void Draw(RenderContext& ctx) override;

  template <class F>
  static void Fields(F& f) {
    Renderer::Fields(f);
    f.Add("positions", &LineRenderer::positions_);
    f.Add("startWidth", &LineRenderer::startWidth);
    f.Add("endWidth", &LineRenderer::endWidth);
    f.Add("widthCurve", &LineRenderer::widthCurve);
    f.Add("widthMultiplier", &LineRenderer::widthMultiplier);
    f.Add("startColor", &LineRenderer::startColor);
    f.Add("endColor", &LineRenderer::endColor);
    f.Add("colorGradient", &LineRenderer::colorGradient);
    f.Add("numCornerVertices", &LineRenderer::numCornerVertices);
    f.Add("numCapVertices", &LineRenderer::numCapVertices);
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Add("loop", &LineRenderer::loop);
  }

 private:
  std::vector<Vector3> positions_;
  std::vector<Vertex2D> vertexCache_;
  std::vector<uint32_t> indexCache_;
};
