#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Batch2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

enum class ShapeKind { Polygon, Circle, Ellipse, RoundedRect, Polyline };
ENUM_NAMES(ShapeKind, {ShapeKind::Polygon, "Polygon"}, {ShapeKind::Circle, "Circle"}, {ShapeKind::Ellipse, "Ellipse"},
           {ShapeKind::RoundedRect, "RoundedRect"}, {ShapeKind::Polyline, "Polyline"});

// A filled vector shape on its object's transform, with an optional outline,
// drawn through the camera's batch with soft (anti-aliased) edges about one
// pixel wide.
//
//   Polygon      `points` (local, either winding, convex or not)
//   Circle       `radius` about `center`
//   Ellipse      `size` (full width and height) about `center`
//   RoundedRect  `size` about `center`, corners rounded by `cornerRadius`
//   Polyline     an open stroke `lineWidth` wide through `points`, or through
//                the points of `sourceLine` when set (its own space), with
//                round joins and caps
//
// The fill is `color`, or a gradient from `color` at the shape's top to
// `bottomColor` at its bottom (in the object's up direction) when
// `gradient` is on. The outline lies inside a filled shape's edge, so the
// drawn silhouette is exactly the outline given (and a collider with the
// same points matches it); around a stroke it widens the stroke on both sides.
class ShapeRenderer : public Renderer {
 public:
  ShapeKind shape = ShapeKind::Polygon;
  std::vector<Vector2> points;
  Vector2 center;
  float radius = 0.5f;
  Vector2 size{1.0f, 1.0f};
  float cornerRadius = 0.0f;
  float lineWidth = 0.1f;
  Ref<LineRenderer> sourceLine;
  Color color = Color::white();
  bool gradient = false;
  Color bottomColor = Color::white();
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;  // world units at scale 1
  bool antialias = true;

  // The shape's outline in the object's local space (empty for a polyline).
  std::vector<Vector2> LocalOutline(float pixelsPerUnit = 50.0f) const;
  void LocalOutline(float pixelsPerUnit, std::vector<Vector2>& out) const;
  // The triangles as drawn by a camera whose pixels are pixelSize world units.
  void BuildGeometry(float pixelSize, std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices) const;
  void Draw(RenderContext& ctx) override;

  template <class F>
  static void Fields(F& f) {
    Renderer::Fields(f);
    f.Add("shape", &ShapeRenderer::shape);
    f.Add("points", &ShapeRenderer::points);
    f.Add("center", &ShapeRenderer::center);
    f.Add("radius", &ShapeRenderer::radius);
    f.Add("size", &ShapeRenderer::size);
    f.Add("cornerRadius", &ShapeRenderer::cornerRadius);
    f.Add("lineWidth", &ShapeRenderer::lineWidth);
    f.Add("sourceLine", &ShapeRenderer::sourceLine);
    f.Add("color", &ShapeRenderer::color);
    f.Add("gradient", &ShapeRenderer::gradient);
    f.Add("bottomColor", &ShapeRenderer::bottomColor);
    f.Add("outlineColor", &ShapeRenderer::outlineColor);
    f.Add("outlineWidth", &ShapeRenderer::outlineWidth);
    f.Add("antialias", &ShapeRenderer::antialias);
  }

 private:
  void BuildFilled(float pixelSize, std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices) const;
  void BuildStroke(float pixelSize, std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices) const;
  // Everything the triangles depend on, folded into one number.
  uint64_t Signature(float pixelSize) const;

  // Most shapes (terrain, scenery) never change: their triangles are kept
  // until the shape, its pose or the camera's pixel size does.
  std::vector<Vertex2D> vertexCache_;
  std::vector<uint32_t> indexCache_;
  uint64_t cacheKey_ = 0;
  bool cached_ = false;
};
