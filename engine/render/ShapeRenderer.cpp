/*
 * Turns a shape's settings into coloured world-space triangles and hands them to the batch with
 * the material. Draw hashes the inputs of the geometry and rebuilds the cached lists only when the
 * hash changes. Filled shapes go from local outline to world space, are cleaned, and then get a
 * fill, an optional inner border and a soft fringe one pixel wide. Polylines are instead drawn as
 * strokes stacked from widest to narrowest. A setting that BuildFilled or BuildStroke reads must
 * also enter Signature, or changing it would leave the old geometry on screen.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineGeometry.h"
#include "engine/render/ShapeGeometry.h"

namespace sg = shape_geometry;

namespace {
// Keeps the colour and drops only the alpha, so a fringe fades out without shifting toward black.
Color32 Transparent(Color c) { return Color32(Color(c.r, c.g, c.b, 0.0f)); }

// The 2D part of an object's world matrix.
struct Affine {
  // (a, b) is where the local x axis lands, (c, d) the local y axis, and tx, ty, z the object's
  // origin.
  float a, b, c, d, tx, ty, z;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Square root of the area factor, one number for widths under uneven scaling: axes scaled by 2
  // and 8 give 4. It is 0 when the object is flattened to a line.
  float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

Affine AffineOf(const Transform* t) {
  const Matrix4x4 m = t->localToWorldMatrix();
  const Vector3 o = m.MultiplyPoint3x4({0, 0, 0});
  const Vector3 x = m.MultiplyVector({1, 0, 0});
  const Vector3 y = m.MultiplyVector({0, 1, 0});
  return {x.x, x.y, y.x, y.y, o.x, o.y, o.z};
}
}  // namespace

std::vector<Vector2> ShapeRenderer::LocalOutline(float pixelsPerUnit) const {
  std::vector<Vector2> out;
  LocalOutline(pixelsPerUnit, out);
  return out;
}

// Points are in local space; pixelsPerUnit only affects how finely curves are divided. A polyline
// leaves the list empty because BuildStroke reads its points directly.
void ShapeRenderer::LocalOutline(float pixelsPerUnit, std::vector<Vector2>& out) const {
  out.clear();
  switch (shape) {
    case ShapeKind::Polygon:
      out.assign(points.begin(), points.end());
      break;
    case ShapeKind::Circle:
      sg::Ellipse(center, {radius, radius}, sg::SegmentsFor(std::fabs(radius) * pixelsPerUnit), out);
      break;
    case ShapeKind::Ellipse: {
      const Vector2 r(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
      sg::Ellipse(center, r, sg::SegmentsFor(std::max(r.x, r.y) * pixelsPerUnit), out);
      break;
    }
    case ShapeKind::RoundedRect: {
      // A corner is a quarter circle, so it takes a quarter of the full count: 100 pixels of
      // radius give 39 / 4 = 9 segments.
      const int perCorner = std::max(2, sg::SegmentsFor(cornerRadius * pixelsPerUnit) / 4);
      sg::RoundedRect(center, size, cornerRadius, perCorner, out);
      break;
    }
    case ShapeKind::Polyline:
      break;
  }
}

void ShapeRenderer::BuildGeometry(float pixelSize, std::vector<Vertex2D>& vertices,
                                  std::vector<uint32_t>& indices) const {
  vertices.clear();
  indices.clear();
  if (shape == ShapeKind::Polyline)
    BuildStroke(pixelSize, vertices, indices);
  else
    BuildFilled(pixelSize, vertices, indices);
}

void ShapeRenderer::BuildFilled(float pixelSize, std::vector<Vertex2D>& vertices,
                                std::vector<uint32_t>& indices) const {
  const Affine m = AffineOf(transform());
  const float scale = m.Scale();
  if (scale <= 0.0f) return;
  // World scale over world units per pixel: scale 2 at 0.01 per pixel is 200 pixels per local
  // unit. Without a known pixel size, 50 is assumed.
  const float pixelsPerUnit = pixelSize > 0.0f ? scale / pixelSize : 50.0f;
  // Working lists from the pool: a shape that moves is rebuilt every frame.
  Scratch<std::vector<Vector2>> local, clean, edgeList, inner, soft, outer;
  Scratch<std::vector<uint32_t>> triangles;
  LocalOutline(pixelsPerUnit, *local);
  // The move to world space comes before Clean, because a mirrored object reverses the winding and
  // the Offset calls below need it counter-clockwise.
  for (Vector2& p : *local) p = m.Apply(p);
  sg::Clean(*local, *clean);
  const std::vector<Vector2>& poly = *clean;
  if (poly.size() < 3) return;

  // Gradient runs along the object's up direction, over the shape's extent.
  Vector2 up = Vector2(m.c, m.d).normalized();
  float lo = 0.0f, hi = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const float h = Vector2::Dot(poly[i], up);
    lo = i == 0 ? h : std::min(lo, h);
    hi = i == 0 ? h : std::max(hi, h);
  }
  // A shape with no height along `up` gets a span of 1, which avoids dividing by zero in the
  // gradient.
  const float span = hi - lo > 1e-6f ? hi - lo : 1.0f;
  auto fill = [&](Vector2 p) -> Color32 {
    if (!gradient) return Color32(color);
    // The lowest point gets bottomColor and the highest gets color.
    return Color32(Color::Lerp(bottomColor, color, (Vector2::Dot(p, up) - lo) / span));
  };

  const float aa = antialias && pixelSize > 0.0f ? pixelSize : 0.0f;
  const float ow = std::max(outlineWidth, 0.0f) * scale;
  // With antialiasing the solid part stops half a pixel inside the true edge and the fringe ends
  // half a pixel outside, so the shape keeps its apparent size.
  if (aa > 0.0f)
    sg::Offset(poly, -0.5f * aa, 4.0f, *edgeList);
  else
    edgeList->assign(poly.begin(), poly.end());
  const std::vector<Vector2>& edge = *edgeList;

  // The fill, triangulated once on the clean outline and laid on its inset copy.
  std::vector<uint32_t>& tris = *triangles;
  sg::Triangulate(poly, tris, 0);
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (Vector2 p : edge) vertices.push_back({Vector3(p.x, p.y, m.z), Vector2(0.5f, 0.5f), fill(p)});
  // The indices made for poly fit edge because Offset keeps vertex order and count.
  for (uint32_t i : tris) indices.push_back(base + i);

  // The border grows inward from the edge and is appended after the fill, to lie over it. With ow
  // = 0.1 and aa = 0.01 it is solid from -0.005 to -0.1 and fades out by -0.11.
  if (ow > 0.0f) {
    const Color32 line(outlineColor);
    sg::Offset(poly, -ow, 4.0f, *inner);
    sg::AppendBand(edge, *inner, m.z, line, line, vertices, indices);
    if (aa > 0.0f) {
      sg::Offset(poly, -ow - aa, 4.0f, *soft);
      sg::AppendBand(*inner, *soft, m.z, line, Transparent(outlineColor), vertices, indices);
    }
  }
  if (aa > 0.0f) {
    sg::Offset(poly, 0.5f * aa, 4.0f, *outer);
    if (ow > 0.0f) {
      sg::AppendBand(edge, *outer, m.z, Color32(outlineColor), Transparent(outlineColor), vertices, indices);
    } else {
      // Each fringe vertex keeps the fill colour of the edge point it grows from.
      const uint32_t b0 = static_cast<uint32_t>(vertices.size());
      sg::AppendBand(edge, *outer, m.z, Color32(color), Transparent(color), vertices, indices);
      for (size_t i = 0; i < edge.size(); ++i) {
        Color32 c = fill(edge[i]);
        // AppendBand takes one colour per side, so a gradient is written in afterwards: even
        // offsets from b0 are edge points, odd ones their outer partners.
        vertices[b0 + 2 * i].color = c;
        c.a = 0;
        vertices[b0 + 2 * i + 1].color = c;
      }
    }
  }
}

void ShapeRenderer::BuildStroke(float pixelSize, std::vector<Vertex2D>& vertices,
                                std::vector<uint32_t>& indices) const {
  Scratch<std::vector<Vector3>> worldList;
  std::vector<Vector3>& world = *worldList;
  float scale = 1.0f;
  // Points borrowed from a LineRenderer leave scale at 1, so the widths are then world units; with
  // the shape's own points they grow with the object.
  if (const LineRenderer* src = sourceLine.Get()) {
    const std::vector<Vector3>& pts = src->GetPositions();
    world.assign(pts.begin(), pts.end());
    if (!src->useWorldSpace) {
      const Matrix4x4 sm = src->transform()->localToWorldMatrix();
      for (Vector3& p : world) p = sm.MultiplyPoint3x4(p);
    }
  } else {
    const Affine m = AffineOf(transform());
    scale = m.Scale();
    world.reserve(points.size());
    for (Vector2 p : points) {
      const Vector2 w = m.Apply(p);
      world.emplace_back(w.x, w.y, m.z);
    }
  }
  if (world.size() < 2) return;

  const float w = std::max(lineWidth, 0.0f) * scale;
  const float ow = std::max(outlineWidth, 0.0f) * scale;
  const float aa = antialias && pixelSize > 0.0f ? pixelSize : 0.0f;
  // The outline shows on both sides of the line: width 0.2 with outline 0.05 makes 0.3.
  const float outerWidth = w + 2.0f * ow;
  // Caps and corners get half of a full circle's segments, chosen for the widest solid stroke. The
  // lower bound on pixelSize prevents a division by zero.
  const int round = sg::SegmentsFor(outerWidth * 0.5f / std::max(pixelSize, 1e-4f)) / 2;

  auto stroke = [&](float width, Color c) {
    if (width <= 0.0f) return;
    LineStyle style;
    style.width = [width](float) { return width; };
    const Color32 c32(c);
    style.color = [c32](float) { return c32; };
    style.cornerVertices = round;
    style.capVertices = round;
    BuildLineGeometry(world, style, vertices, indices);
  };
  const Color edgeColor = ow > 0.0f ? outlineColor : color;
  // A half-transparent rim one pixel wider softens the stroke's edge.
  if (aa > 0.0f) stroke(outerWidth + aa, Color(edgeColor.r, edgeColor.g, edgeColor.b, edgeColor.a * 0.45f));
  // Order matters: the wide outline stroke comes first and the narrower line covers its middle,
  // leaving ow visible on each side.
  if (ow > 0.0f) stroke(outerWidth, outlineColor);
  stroke(w, color);
}

namespace {
// FNV-1a over raw bytes.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the object's own bytes, so T must hold its data directly. A vector would contribute
    // its pointers, which is why lists go through Bytes with their contents.
    Bytes(&v, sizeof v);
  }
};
}  // namespace

uint64_t ShapeRenderer::Signature(float pixelSize) const {
  Hasher h;
  const Matrix4x4 m = transform()->localToWorldMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) h.Value(m.at(r, c));
  h.Value(pixelSize);
  h.Value(shape);
  // The count goes in before the contents, so a list's length is part of the key even when it is
  // empty.
  h.Value(points.size());
  if (!points.empty()) h.Bytes(points.data(), points.size() * sizeof(Vector2));
  h.Value(center);
  h.Value(radius);
  h.Value(size);
  h.Value(cornerRadius);
  h.Value(lineWidth);
  h.Value(color);
  h.Value(gradient);
  h.Value(bottomColor);
  h.Value(outlineColor);
  h.Value(outlineWidth);
  h.Value(antialias);
  if (const LineRenderer* src = sourceLine.Get()) {
    const auto& pts = src->GetPositions();
    h.Value(pts.size());
    if (!pts.empty()) h.Bytes(pts.data(), pts.size() * sizeof(Vector3));
    h.Value(src->useWorldSpace);
    // The source's matrix matters only when its points are local, the one case where BuildStroke
    // applies it.
    if (!src->useWorldSpace) {
      const Matrix4x4 sm = src->transform()->localToWorldMatrix();
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) h.Value(sm.at(r, c));
    }
  }
  return h.h;
}

void ShapeRenderer::Draw(RenderContext& ctx) {
  float pixelSize = 0.0f;
  const Camera& cam = ctx.camera;
  // World units per pixel: an orthographic size of 5 on 1000 pixels gives 0.01. For other cameras
  // it stays 0, which turns antialiasing off. Zooming changes the value and so triggers a rebuild.
  if (cam.orthographic && cam.pixelHeight() > 0) pixelSize = 2.0f * cam.orthographicSize / cam.pixelHeight();
  const uint64_t key = Signature(pixelSize);
  // cached_ marks the first draw, as no key value is reserved for "nothing built yet". An empty
  // result is cached too, so a degenerate shape is not rebuilt each frame.
  if (!cached_ || key != cacheKey_) {
    BuildGeometry(pixelSize, vertexCache_, indexCache_);
    cacheKey_ = key;
    cached_ = true;
  }
  if (indexCache_.empty()) return;
  ctx.batch.DrawTriangles(vertexCache_, indexCache_, nullptr, material_.get());
}
