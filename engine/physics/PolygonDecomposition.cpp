/*
 * Cuts a polygon outline into convex pieces with a limited number of corners. DecomposeConvex
 * cleans the outline and picks a route: the convex hull if edges cross, the outline itself if it
 * is convex, otherwise ear clipping into triangles that are merged back across shared edges. While
 * clipping and merging, pieces are lists of indices into the cleaned outline, so shared edges
 * match exactly without comparing coordinates. The turn tests expect counter-clockwise order,
 * which is set up before they are used.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace polygon2d {
namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn. (0,0), (1,0), (1,1) gives 1
// * 1 - 0 * 1 = 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Relative tolerance for "on a line": sin of the turn angle.
constexpr float kCollinear = 1e-5f;

bool Collinear(Vector2 a, Vector2 b, Vector2 c) {
  // The cross product is both lengths times the sine of the turn, so scaling by them makes the
  // test independent of size. A repeated point gives 0 <= 0 and counts as collinear, as does an
  // edge that doubles straight back.
  float l = (b - a).magnitude() * (c - b).magnitude();
  return std::fabs(Cross(a, b, c)) <= kCollinear * l;
}

// Strict on both sides: segments that merely touch or overlap along a line do not count as
// crossing.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Inclusive of edges: a vertex touching an ear's edge blocks it.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

using Piece = std::vector<int>;

// Collinear vertices left where pieces merged.
Outline Simplify(const Outline& in) {
  Outline out = in;
  bool changed = true;
  while (changed && out.size() > 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() > 3; ++i) {
      size_t p = (i + out.size() - 1) % out.size(), n = (i + 1) % out.size();
      if (Collinear(out[p], out[i], out[n])) {
        out.erase(out.begin() + static_cast<long>(i));
        changed = true;
        // Removing a point changes its neighbours' turns and shifts the indices, so the scan
        // starts over.
        break;
      }
    }
  }
  return out;
}

// Two counter-clockwise pieces run along a shared edge in opposite directions, so i to j in p is
// matched with j to i in q. For p = {0, 1, 2} and q = {0, 2, 3} the edge is 2 to 0, and the result
// is {0, 1, 2, 3}.
bool TryMerge(const Piece& p, const Piece& q, const Outline& pts, int maxVertices, Piece& merged) {
  for (size_t a = 0; a < p.size(); ++a) {
    int i = p[a], j = p[(a + 1) % p.size()];
    for (size_t b = 0; b < q.size(); ++b) {
      if (q[b] != j || q[(b + 1) % q.size()] != i) continue;
      // p from j around to i, then q's vertices strictly between i and j.
      merged.clear();
      for (size_t k = 0; k < p.size(); ++k) merged.push_back(p[(a + 1 + k) % p.size()]);
      for (size_t k = 2; k < q.size(); ++k) merged.push_back(q[(b + k) % q.size()]);
      Outline poly;
      for (int idx : merged) poly.push_back(pts[static_cast<size_t>(idx)]);
      if (!IsConvex(poly)) return false;
      // Collinear corners do not count towards the limit, yet `merged` keeps them, because
      // neighbouring pieces may still share the edges that end there.
      if (static_cast<int>(Simplify(poly).size()) > maxVertices) return false;
      return true;
    }
  }
  return false;
}

// Needs a convex outline and maxVertices of at least 3, or the fan would not advance. With a limit
// of 8, ten corners give {0, 1..7} and {0, 7, 8, 9}.
void HullPieces(const Outline& hull, int maxVertices, std::vector<Outline>& pieces) {
  if (static_cast<int>(hull.size()) <= maxVertices) {
    pieces.push_back(hull);
    return;
  }
  // A fan from vertex 0, each piece sharing an edge with the next.
  for (size_t i = 1; i + 1 < hull.size(); i += static_cast<size_t>(maxVertices - 2)) {
    Outline piece{hull[0]};
    for (size_t k = i; k < hull.size() && k < i + static_cast<size_t>(maxVertices - 1); ++k) piece.push_back(hull[k]);
    if (piece.size() >= 3) pieces.push_back(piece);
  }
}

}  // namespace

// Positive for counter-clockwise outlines, negative for clockwise ones.
float SignedArea(const Outline& pts) {
  float a = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vector2& p = pts[i];
    const Vector2& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

// A clockwise outline returns false even if its shape is convex, because its area is negative.
// Only local turns are checked, so an outline that winds round twice can pass; DecomposeConvex
// tests for crossings first.
bool IsConvex(const Outline& pts) {
  if (pts.size() < 3) return false;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vector2 a = pts[i], b = pts[(i + 1) % pts.size()], c = pts[(i + 2) % pts.size()];
    float l = (b - a).magnitude() * (c - b).magnitude();
    if (Cross(a, b, c) < -kCollinear * l) return false;
  }
  return SignedArea(pts) > 0.0f;
}

bool SelfIntersects(const Outline& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a vertex
      if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
    }
  return false;
}

// Drops non-finite points and points within `weld` of the last one kept. The closing loop does the
// same across the end, so an outline that repeats its first point is accepted. The result may have
// fewer than 3 points, which callers must check.
Outline Clean(const Outline& in, float weld) {
  Outline out;
  const float w2 = weld * weld;
  for (const Vector2& p : in) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!out.empty() && (p - out.back()).sqrMagnitude() <= w2) continue;
    out.push_back(p);
  }
  while (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= w2) out.pop_back();
  if (out.size() < 3) return out;
  return Simplify(out);
}

Outline ConvexHull(Outline pts, float weld) {
  pts.erase(std::remove_if(pts.begin(), pts.end(), [](Vector2 p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
            pts.end());
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const float w2 = weld * weld;
  Outline unique;
  for (const Vector2& p : pts) {
    bool dup = false;
    // Compares with every kept point, because sorting by x can place others between two that
    // nearly coincide.
    for (const Vector2& u : unique)
      if ((p - u).sqrMagnitude() <= w2) {
        dup = true;
        break;
      }
    if (!dup) unique.push_back(p);
  }
  if (unique.size() < 3) return unique;
  // Monotone chain; strict turns only, so collinear points drop out.
  Outline hull(unique.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  // The lower chain is finished; `t` keeps the upper chain from popping points off it.
  for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  // The upper chain ends on the starting point again, so the last entry is dropped.
  hull.resize(k > 0 ? k - 1 : 0);
  return Simplify(hull);
}

Result DecomposeConvex(const Outline& outline, int maxVertices, float weld, std::vector<Outline>& pieces) {
  pieces.clear();
  // A limit below 3 would make the fan's step in HullPieces zero or negative.
  maxVertices = std::max(maxVertices, 3);
  Outline pts = Clean(outline, weld);
  if (pts.size() < 3) return Result::Degenerate;
  if (SelfIntersects(pts)) {
    Outline hull = ConvexHull(pts, weld);
    if (hull.size() < 3) return Result::Degenerate;
    HullPieces(hull, maxVertices, pieces);
    return Result::SelfIntersecting;
  }
  // An area this small means the outline has collapsed to a sliver at the weld tolerance.
  if (std::fabs(SignedArea(pts)) <= weld * weld) return Result::Degenerate;
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  if (IsConvex(pts)) {
    HullPieces(pts, maxVertices, pieces);
    return Result::Ok;
  }

  // Ear clipping into triangles. Only reflex vertices can lie inside an ear,
  // and the walk goes on from the last cut, so this stays near O(n²).
  std::vector<Piece> tris;
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) ring[i] = static_cast<int>(i);
  auto at = [&](int idx) { return pts[static_cast<size_t>(idx)]; };
  size_t i = 0, misses = 0;
  while (ring.size() > 3) {
    // `misses` counts corners refused since the last cut; more than a full round without an ear
    // means none will be found.
    if (misses > ring.size()) {
      // Numerically stuck: the hull is the safe answer.
      Outline hull = ConvexHull(pts, weld);
      if (hull.size() < 3) return Result::Degenerate;
      HullPieces(hull, maxVertices, pieces);
      return Result::SelfIntersecting;
    }
    const size_t n = ring.size();
    i %= n;
    const int ip = ring[(i + n - 1) % n], ic = ring[i], in = ring[(i + 1) % n];
    const Vector2 a = at(ip), b = at(ic), c = at(in);
    bool ear = Cross(a, b, c) > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      const int o = ring[k];
      if (o == ip || o == ic || o == in) continue;
      if (Cross(at(ring[(k + n - 1) % n]), at(o), at(ring[(k + 1) % n])) > 0) continue;  // convex: cannot block
      if (InTriangle(at(o), a, b, c)) ear = false;
    }
    if (!ear) {
      ++i;
      ++misses;
      continue;
    }
    tris.push_back({ip, ic, in});
    ring.erase(ring.begin() + static_cast<long>(i));
    if (i > 0) --i;  // the previous vertex may have become an ear
    misses = 0;
  }
  // The last triangle is left out if it is flat or turned the wrong way.
  if (Cross(at(ring[0]), at(ring[1]), at(ring[2])) > 0) tris.push_back(ring);

  // Merge pieces across their shared edges while the union stays convex
  // and small enough (Hertel-Mehlhorn).
  std::vector<Piece> work = tris;
  std::vector<bool> dead(work.size(), false);
  // Packs a directed edge, start in the high half and end in the low half, so 2 to 5 and 5 to 2
  // have different keys and each can name its own piece.
  auto edgeKey = [](int from, int to) { return (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to); };
  std::unordered_map<uint64_t, size_t> owner;
  for (size_t p = 0; p < work.size(); ++p)
    for (size_t k = 0; k < work[p].size(); ++k) owner[edgeKey(work[p][k], work[p][(k + 1) % work[p].size()])] = p;
  std::vector<std::pair<int, int>> diagonals;
  for (const Piece& t : work)
    for (size_t k = 0; k < t.size(); ++k) {
      int from = t[k], to = t[(k + 1) % t.size()];
      // Both triangles at a shared edge see it, in opposite directions; requiring from < to lists
      // it once.
      if (from < to && owner.count(edgeKey(to, from))) diagonals.emplace_back(from, to);
    }
  Piece candidate;
  for (const auto& [from, to] : diagonals) {
    auto ab = owner.find(edgeKey(from, to)), ba = owner.find(edgeKey(to, from));
    if (ab == owner.end() || ba == owner.end()) continue;
    const size_t pa = ab->second, pb = ba->second;
    if (pa == pb || dead[pa] || dead[pb]) continue;
    if (!TryMerge(work[pa], work[pb], pts, maxVertices, candidate)) continue;
    owner.erase(ab);
    owner.erase(edgeKey(to, from));
    // The absorbed piece's remaining edges now belong to pa, so later diagonals find the merged
    // piece. The shared edge was just erased and is skipped.
    for (size_t k = 0; k < work[pb].size(); ++k) {
      auto it = owner.find(edgeKey(work[pb][k], work[pb][(k + 1) % work[pb].size()]));
      if (it != owner.end()) it->second = pa;
    }
    work[pa] = candidate;
    dead[pb] = true;
  }
  for (size_t p = 0; p < work.size(); ++p) {
    if (dead[p]) continue;
    const Piece& piece = work[p];
    Outline poly;
    for (int idx : piece) poly.push_back(pts[static_cast<size_t>(idx)]);
    // Collinear corners can go only now that no more edges need matching.
    poly = Simplify(poly);
    if (poly.size() >= 3 && SignedArea(poly) > 0) pieces.push_back(poly);
  }
  return pieces.empty() ? Result::Degenerate : Result::Ok;
}

}  // namespace polygon2d
