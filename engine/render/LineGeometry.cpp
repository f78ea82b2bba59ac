/*
 * Turns a polyline into triangles in two passes. The first walks the points, adds the vertices of
 * each end or joint, fills caps and corners, and notes which left and right vertices each segment
 * starts and ends with. The second joins those four vertices into two triangles per segment.
 * Output is appended to the caller's lists, and all lengths and directions are measured in xy
 * only.
 */
#include "engine/render/LineGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scratch.h"

namespace {
// A quarter turn to the left: (1, 0) becomes (0, 1), so adding it to a point moves to the line's
// left edge.
Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

struct Builder {
  std::vector<Vertex2D>& v;
  std::vector<uint32_t>& idx;
  // The index returned counts from the start of the whole list, so vertices already in it do no
  // harm. u is the fraction of the line's length; v stays in the middle of the texture.
  uint32_t Add(Vector2 p, float z, float u, Color32 c) {
    v.push_back({Vector3(p.x, p.y, z), Vector2(u, 0.5f), c});
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  // Fan around centre from direction a to direction b (unit vectors), radius r.
  void Arc(Vector2 centre, float z, float u, Color32 c, Vector2 a, Vector2 b, float r, int steps, uint32_t first,
           uint32_t last, uint32_t hub) {
    // The wrapped sweep takes the short way round: from 170 to -170 degrees it is -340, which
    // becomes +20.
    float a0 = std::atan2(a.y, a.x), a1 = std::atan2(b.y, b.x);
    float sweep = a1 - a0;
    while (sweep > Mathf::PI) sweep -= 2 * Mathf::PI;
    while (sweep < -Mathf::PI) sweep += 2 * Mathf::PI;
    uint32_t prev = first;
    for (int i = 1; i <= steps; ++i) {
      // Dividing by steps + 1 leaves out both ends, which the caller has already added as first
      // and last. One step over a 90 degree sweep lands at 45.
      float ang = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps + 1);
      uint32_t cur = Add(centre + Vector2(std::cos(ang), std::sin(ang)) * r, z, u, c);
      Tri(hub, prev, cur);
      prev = cur;
    }
    Tri(hub, prev, last);
  }
};
}  // namespace

void BuildLineGeometry(std::span<const Vector3> input, const LineStyle& style, std::vector<Vertex2D>& vertices,
                       std::vector<uint32_t>& indices) {
  // Coincident points have no direction: drop them.
  Scratch<std::vector<Vector3>> pointList;
  std::vector<Vector3>& pts = *pointList;
  // One extra place for the closing point of a loop.
  pts.reserve(input.size() + 1);
  // The limit is a squared distance, so points closer than about 1e-6 to the last kept one go,
  // even if their z differs.
  for (const auto& p : input)
    if (pts.empty() || (Vector2(p) - Vector2(pts.back())).sqrMagnitude() > 1e-12f) pts.push_back(p);
  const bool loop = style.loop && pts.size() > 2;
  if (loop) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  const size_t n = pts.size();

  Scratch<std::vector<float>> alongList;
  std::vector<float>& along = *alongList;
  along.assign(n, 0.0f);
  // Running length at each point: segments of 1 and 3 give 0, 1, 4, and so the fractions 0, 0.25
  // and 1 below.
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (Vector2(pts[i]) - Vector2(pts[i - 1])).magnitude();
  const float total = along.back() > 0 ? along.back() : 1.0f;

  Builder b{vertices, indices};
  const int corner = std::max(0, style.cornerVertices), cap = std::max(0, style.capVertices);

  // Per segment: the two end pairs (left, right) it is built from.
  Scratch<std::vector<uint32_t>> startL, startR, endL, endR;
  std::vector<uint32_t>& segStartL = *startL;
  std::vector<uint32_t>& segStartR = *startR;
  std::vector<uint32_t>& segEndL = *endL;
  std::vector<uint32_t>& segEndR = *endR;
  for (auto* list : {&segStartL, &segStartR, &segEndL, &segEndR}) list->assign(n - 1, 0);
  auto dirOf = [&](size_t s) { return (Vector2(pts[s + 1]) - Vector2(pts[s])).normalized(); };

  for (size_t i = 0; i < n; ++i) {
    const float t = along[i] / total;
    // A negative width counts as zero, which keeps the left and right edges from changing places.
    const float hw = std::max(style.width ? style.width(t) : 1.0f, 0.0f) * 0.5f;
    const Color32 c = style.color ? style.color(t) : Color32(255, 255, 255, 255);
    const Vector2 p = pts[i];
    const float z = pts[i].z;
    const bool hasIn = i > 0 || loop, hasOut = i + 1 < n || loop;
    // The first point of a loop has the closing segment, n - 2, as its incoming one. On an open
    // line the wrapped values are not used, since hasIn or hasOut is false there.
    const size_t inSeg = i > 0 ? i - 1 : n - 2;
    const size_t outSeg = i + 1 < n ? i : 0;
    if (loop && i == n - 1) {
      // The closing point is the first point again: its joint was made there.
      segEndL[inSeg] = segStartL[0];
      segEndR[inSeg] = segStartR[0];
      break;
    }
    if (!hasIn || !hasOut) {
      const Vector2 d = dirOf(hasOut ? outSeg : inSeg);
      const Vector2 nrm = Perp(d) * hw;
      uint32_t l = b.Add(p + nrm, z, t, c), r = b.Add(p - nrm, z, t, c);
      if (hasOut) {
        segStartL[outSeg] = l, segStartR[outSeg] = r;
      } else {
        segEndL[inSeg] = l, segEndR[inSeg] = r;
      }
      if (cap > 0) {
        // Semicircle from the left edge through the outward direction to the right edge.
        const uint32_t hub = b.Add(p, z, t, c);
        // The angle runs from the left edge (0) through out (half way) to the right edge. A cap of
        // 1 adds just the tip, hw beyond the point; a cap of 3 adds points at 45, 90 and 135
        // degrees.
        const Vector2 out = hasOut ? -d : d, ln = Perp(d);
        uint32_t prev = l;
        for (int k = 1; k <= cap; ++k) {
          const float th = Mathf::PI * static_cast<float>(k) / static_cast<float>(cap + 1);
          uint32_t cur = b.Add(p + (ln * std::cos(th) + out * std::sin(th)) * hw, z, t, c);
          b.Tri(hub, prev, cur);
          prev = cur;
        }
        b.Tri(hub, prev, r);
      }
      continue;
    }
    const Vector2 d0 = dirOf(inSeg), d1 = dirOf(outSeg);
    const Vector2 n0 = Perp(d0), n1 = Perp(d1);
    const float turn = Cross(d0, d1);  // > 0: turns left, the outer side is the right
    // Going straight on needs one shared pair. The dot product keeps out a full reversal, whose
    // cross product is also near zero but which needs a real joint.
    if (std::fabs(turn) < 1e-6f && Vector2::Dot(d0, d1) > 0) {
      uint32_t l = b.Add(p + n0 * hw, z, t, c), r = b.Add(p - n0 * hw, z, t, c);
      segEndL[inSeg] = segStartL[outSeg] = l;
      segEndR[inSeg] = segStartR[outSeg] = r;
      continue;
    }
    const float side = turn > 0 ? -1.0f : 1.0f;  // +1: outer side is the left
    // Inner side: the two offset lines meet at the mitre point, if near enough.
    Vector2 bis = (n0 + n1).normalized();
    float cosHalf = Vector2::Dot(bis, n0);
    float miterLen = cosHalf > 1e-4f ? hw / cosHalf : 1e9f;
    const float segIn = along[i] - along[inSeg], segOut = (i + 1 < n ? along[i + 1] : along[1]) - along[i];
    // Distance along a segment from the point to the foot of the mitre, by Pythagoras: 0.5 in the
    // 90 degree case. A mitre point reaching past a segment's other end would fold its triangles
    // over.
    const float slide = std::sqrt(std::max(miterLen * miterLen - hw * hw, 0.0f));
    const bool innerMeets = slide <= std::min(segIn, segOut);
    const Vector2 outer0 = p + n0 * (hw * side), outer1 = p + n1 * (hw * side);
    uint32_t inner0, inner1;
    if (innerMeets) {
      inner0 = inner1 = b.Add(p - bis * (miterLen * side), z, t, c);
    } else {
      // Without a common inner point each segment keeps its own square end, and the two overlap on
      // the inside of the turn.
      inner0 = b.Add(p - n0 * (hw * side), z, t, c);
      inner1 = b.Add(p - n1 * (hw * side), z, t, c);
    }
    uint32_t o0, o1;
    // The limit of twice hw means cosHalf of at least 0.5, so turns up to 120 degrees can stay
    // pointed.
    const bool outerMitre = corner == 0 && innerMeets && miterLen <= hw * 2.0f;
    if (outerMitre) {
      o0 = o1 = b.Add(p + bis * (miterLen * side), z, t, c);
    } else {
      o0 = b.Add(outer0, z, t, c);
      o1 = b.Add(outer1, z, t, c);
      // The corner is filled as a fan from the shared inner vertex, or from the point itself when
      // there is none; then one more triangle covers the inner side. Arc still places its vertices
      // around the point, not around the hub.
      uint32_t hub = innerMeets ? inner0 : b.Add(p, z, t, c);
      if (!innerMeets) b.Tri(hub, inner0, inner1);
      if (corner > 0)
        b.Arc(p, z, t, c, n0 * side, n1 * side, hw, corner, o0, o1, hub);
      else
        b.Tri(hub, o0, o1);  // bevel
    }
    // The segment lists speak of left and right, so outer and inner are mapped back by the side of
    // the turn.
    if (side > 0) {
      segEndL[inSeg] = o0, segStartL[outSeg] = o1;
      segEndR[inSeg] = inner0, segStartR[outSeg] = inner1;
    } else {
      segEndR[inSeg] = o0, segStartR[outSeg] = o1;
      segEndL[inSeg] = inner0, segStartL[outSeg] = inner1;
    }
  }
  for (size_t s = 0; s + 1 < n; ++s) {
    b.Tri(segStartL[s], segEndL[s], segEndR[s]);
    b.Tri(segStartL[s], segEndR[s], segStartR[s]);
  }
}
