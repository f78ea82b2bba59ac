/*
 * Builds outlines as point lists and turns them into indexed triangles. The usual path is an
 * outline from Ellipse, RoundedRect or the caller, then Clean, then Triangulate for the inside and
 * Offset plus AppendBand for borders and fringes. Offset keeps the number and order of vertices,
 * so a triangulation or a band made for one outline also fits its offset copies. Outlines are
 * implicitly closed: the last point joins the first and is not repeated. The overloads that return
 * a vector just wrap those that fill a caller's list.
 */
#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scratch.h"

namespace shape_geometry {
namespace {
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// The turn at b on the way from a to c: positive is a left turn, which on a counter-clockwise
// outline is a convex corner.
float Cross3(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - b); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Counter-clockwise triangle; points on an edge count as inside, so an
  // ear never swallows a vertex that touches it.
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Each segment must have the other's ends strictly on opposite sides, so touching or collinear
// segments do not count. For (0,0)-(2,2) against (0,2)-(2,0) the products are 4, -4 and -4, 4:
// they cross.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Compares every pair of edges that share no vertex, so the cost grows with the square of the
// point count. j starts at i + 2 because edge i + 1 touches edge i.
bool SelfIntersects(std::span<const Vector2> p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  return false;
}

// Joins point 0 to each later edge: n = 5 gives (0,1,2), (0,2,3), (0,3,4). Below three points it
// adds nothing.
void Fan(size_t n, std::vector<uint32_t>& indices, uint32_t base) {
  for (size_t i = 1; i + 1 < n; ++i) {
    indices.push_back(base);
    indices.push_back(base + static_cast<uint32_t>(i));
    indices.push_back(base + static_cast<uint32_t>(i + 1));
  }
}
}  // namespace

float SignedArea2(std::span<const Vector2> p) {
  float a = 0.0f;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a;
}

std::vector<Vector2> Clean(std::span<const Vector2> polygon) {
  std::vector<Vector2> p;
  Clean(polygon, p);
  return p;
}

// The result may have fewer than three points when the outline collapses, so callers must check
// its size before using it as a polygon.
void Clean(std::span<const Vector2> polygon, std::vector<Vector2>& p) {
  p.clear();
  p.reserve(polygon.size());
  for (Vector2 v : polygon)
    if (p.empty() || (v - p.back()).sqrMagnitude() > 1e-12f) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= 1e-12f) p.pop_back();
  // Collinear points add nothing but zero-area ears.
  bool changed = true;
  // After an erase, ++i steps past the point that moved into the gap, so passes repeat until one
  // removes nothing.
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      // Dividing the cross product by both edge lengths gives the sine of the turn, so the test
      // does not depend on the size of the shape.
      const float scale = std::max((b - a).magnitude() * (c - b).magnitude(), 1e-12f);
      // The positive dot product limits this to points where the path runs straight on: (1,0)
      // between (0,0) and (2,0) goes, while the tip of a spike that doubles back stays.
      if (std::fabs(Cross3(a, b, c)) / scale < 1e-6f && Vector2::Dot(b - a, c - b) > 0.0f) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
  if (p.size() >= 3 && SignedArea2(p) < 0.0f) std::reverse(p.begin(), p.end());
}

bool Triangulate(std::span<const Vector2> polygon, std::vector<uint32_t>& indices, uint32_t base) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  if (SelfIntersects(polygon)) {
    Fan(n, indices, base);
    return false;
  }
  const bool ccw = SignedArea2(polygon) >= 0.0f;
  Scratch<std::vector<uint32_t>> ringList;
  std::vector<uint32_t>& ring = *ringList;
  ring.resize(n);
  // The ring lists polygon indices counter-clockwise whatever the input winding; a clockwise
  // outline of four becomes 3, 2, 1, 0. The emitted indices still refer to the caller's order.
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(ccw ? i : n - 1 - i);
  auto at = [&](size_t k) { return polygon[ring[k]]; };

  size_t guard = 0;
  while (ring.size() > 3) {
    const size_t m = ring.size();
    bool clipped = false;
    for (size_t k = 0; k < m; ++k) {
      const size_t kp = (k + m - 1) % m, kn = (k + 1) % m;
      const Vector2 a = at(kp), b = at(k), c = at(kn);
      if (Cross3(a, b, c) <= 0.0f) continue;  // reflex or flat: not an ear
      bool empty = true;
      for (size_t j = 0; j < m && empty; ++j) {
        if (j == kp || j == k || j == kn) continue;
        const Vector2 q = at(j);
        // Another vertex at the same position as a corner would count as inside, since edges do,
        // and would block a valid ear.
        if (q == a || q == b || q == c) continue;
        if (InTriangle(q, a, b, c)) empty = false;
      }
      if (!empty) continue;
      indices.push_back(base + ring[kp]);
      indices.push_back(base + ring[k]);
      indices.push_back(base + ring[kn]);
      // Cutting off b leaves a ring one shorter, so n points end as n - 2 triangles. A unit square
      // from (0,0) first yields (3,0,1), leaving 1, 2, 3 for the final triangle.
      ring.erase(ring.begin() + static_cast<long>(k));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Only numerically degenerate outlines get here: close them with a fan.
      Fan(ring.size(), indices, 0);
      // The fan was written as ring positions with base 0 and is translated here to polygon
      // indices. With ring {0,2,3,5}, the fan 0,1,2,0,2,3 becomes 0,2,3,0,3,5. Ears clipped
      // earlier stay in the list.
      for (size_t i = indices.size() - (ring.size() - 2) * 3; i < indices.size(); ++i)
        indices[i] = base + ring[indices[i]];
      return false;
    }
    if (++guard > n) break;
  }
  if (ring.size() == 3) {
    indices.push_back(base + ring[0]);
    indices.push_back(base + ring[1]);
    indices.push_back(base + ring[2]);
  }
  return true;
}

std::vector<Vector2> Offset(std::span<const Vector2> p, float distance, float miterLimit) {
  std::vector<Vector2> out;
  Offset(p, distance, miterLimit, out);
  return out;
}

// Neighbours are read from p while out is written, so sharing one list would feed already moved
// points into later corners.
void Offset(std::span<const Vector2> p, float distance, float miterLimit, std::vector<Vector2>& out) {
  const size_t n = p.size();
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
    const Vector2 e1 = (cur - prev).normalized(), e2 = (next - cur).normalized();
    // Outward normals of a counter-clockwise outline point to the right of each edge.
    const Vector2 n1(e1.y, -e1.x), n2(e2.y, -e2.x);
    Vector2 m = (n1 + n2).normalized();
    if (m.sqrMagnitude() < 0.5f) m = n1;  // a full turn back: push straight out
    float c = Vector2::Dot(m, n1);
    // Moving a corner by 1 / cos of half its turn shifts both edges by exactly `distance`. At a
    // right angle c is 0.707 and len 1.414, so the corner of a square moves by `distance` along
    // both axes. Sharper corners reach miterLimit and are cut there.
    float len = c > 1e-4f ? 1.0f / c : miterLimit;
    len = std::min(len, miterLimit);
    out[i] = cur + m * (distance * len);
  }
}

std::vector<Vector2> Ellipse(Vector2 center, Vector2 radii, int segments) {
  std::vector<Vector2> out;
  Ellipse(center, radii, segments, out);
  return out;
}

void Ellipse(Vector2 center, Vector2 radii, int segments, std::vector<Vector2>& out) {
  segments = std::max(segments, 3);
  out.clear();
  out.reserve(static_cast<size_t>(segments));
  // Stops one step short of the full turn: 4 segments give right, top, left and bottom, without
  // repeating the first point.
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    out.emplace_back(center.x + std::cos(a) * radii.x, center.y + std::sin(a) * radii.y);
  }
}

std::vector<Vector2> RoundedRect(Vector2 center, Vector2 size, float cornerRadius, int segmentsPerCorner) {
  std::vector<Vector2> out;
  RoundedRect(center, size, cornerRadius, segmentsPerCorner, out);
  return out;
}

void RoundedRect(Vector2 center, Vector2 size, float cornerRadius, int segmentsPerCorner, std::vector<Vector2>& result) {
  const Vector2 h(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
  // The radius cannot exceed half the shorter side: a 4 x 2 box with radius 5 gets r = 1 and
  // becomes a capsule.
  const float r = std::clamp(cornerRadius, 0.0f, std::min(h.x, h.y));
  result.clear();
  if (r <= 1e-6f) {
    result.push_back({center.x - h.x, center.y - h.y});
    result.push_back({center.x + h.x, center.y - h.y});
    result.push_back({center.x + h.x, center.y + h.y});
    result.push_back({center.x - h.x, center.y + h.y});
    return;
  }
  // The arcs go to a separate list because Clean must not read from the list it writes. This code
  // only appends, so it needs that list to start empty.
  Scratch<std::vector<Vector2>> points;
  std::vector<Vector2>& out = *points;
  segmentsPerCorner = std::max(segmentsPerCorner, 1);
  // Corner centres, counter-clockwise from the bottom right.
  const Vector2 corners[4] = {{center.x + h.x - r, center.y - h.y + r},
                              {center.x + h.x - r, center.y + h.y - r},
                              {center.x - h.x + r, center.y + h.y - r},
                              {center.x - h.x + r, center.y - h.y + r}};
  for (int c = 0; c < 4; ++c) {
    // Corner c sweeps a quarter turn from -90 + 90c degrees, so the arcs join in counter-clockwise
    // order.
    const float start = -0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(c);
    for (int s = 0; s <= segmentsPerCorner; ++s) {
      const float a = start + 0.5f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segmentsPerCorner);
      out.emplace_back(corners[c].x + std::cos(a) * r, corners[c].y + std::sin(a) * r);
    }
  }
  // With r at half a side, one arc ends where the next begins; Clean removes such doubled points.
  Clean(out, result);
}

int SegmentsFor(float radiusInPixels) {
  // Chord error r(1 - cos(pi/n)) below a third of a pixel.
  const float r = std::max(radiusInPixels, 1.0f);
  // Solves the chord error for n: a radius of 100 pixels gives 38.7, so 39 segments, while a
  // radius of 1 gives 4 and is raised to 12.
  const float n = Mathf::PI / std::acos(std::max(1.0f - 0.33f / r, -1.0f));
  return std::clamp(static_cast<int>(std::ceil(n)), 12, 256);
}

void AppendFill(std::span<const Vector2> polygon, float z, const std::function<Color32(Vector2)>& color,
                std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices) {
  if (polygon.size() < 3) return;
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (Vector2 p : polygon) vertices.push_back({Vector3(p.x, p.y, z), Vector2(0.5f, 0.5f), color(p)});
  // The result is ignored on purpose of the fallback: a bad outline still gets its fan.
  Triangulate(polygon, indices, base);
}

void AppendBand(std::span<const Vector2> from, std::span<const Vector2> to, float z, Color32 a, Color32 b,
                std::vector<Vertex2D>& vertices, std::vector<uint32_t>& indices) {
  // Points are paired by index, so both outlines must start at the same corner and run the same
  // way.
  const size_t n = std::min(from.size(), to.size());
  if (n < 2) return;
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < n; ++i) {
    vertices.push_back({Vector3(from[i].x, from[i].y, z), Vector2(0.5f, 0.5f), a});
    vertices.push_back({Vector3(to[i].x, to[i].y, z), Vector2(0.5f, 0.5f), b});
  }
  for (size_t i = 0; i < n; ++i) {
    const uint32_t f0 = base + static_cast<uint32_t>(2 * i), t0 = f0 + 1;
    // Vertices alternate from, to, and the modulo closes the loop: with n = 4 and base 10, the
    // last quad uses 16, 17 and wraps to 10, 11. For counter-clockwise outlines the triangles are
    // counter-clockwise when `to` is the inner one, clockwise when it is the outer.
    const uint32_t f1 = base + static_cast<uint32_t>(2 * ((i + 1) % n)), t1 = f1 + 1;
    indices.insert(indices.end(), {f0, f1, t1, f0, t1, t0});
  }
}

}  // namespace shape_geometry
