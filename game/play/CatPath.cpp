/*
 * Splits a polyline at a fraction of its length and builds the extended body line with its
 * starting pose. Both walk the points in order and write into vectors owned by the caller, so
 * repeated calls can reuse their storage. Split relies on the caller's length matching the points,
 * as CalcLength computes it.
 */
#include "game/play/CatPath.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "game/toolkit/Vector2Extensions.h"

void CatPath::Split(const Vector3* positions, int count, float length, float t, Vector3 backRight,
                    std::vector<Vector3>& head, std::vector<Vector3>& tail) {
  head.clear();
  tail.clear();
  head.push_back(backRight * -BackOffset);
  if (count < 1) return;
  head.push_back(positions[0]);
  if (count < 2) return;

  // For x = 0, 3, 7 with length 7 and t 0.5, d is 3.5: the point at 3 goes to head, then r = 0.5 /
  // 4 = 0.125 puts the cut at 3.5.
  const float d = length * t;
  float acc = 0.0f;
  for (int i = 1; i < count; ++i) {
    const Vector3 a = positions[i - 1];
    const Vector3 b = positions[i];
    const float m = acc + (b - a).magnitude();
    if (m < d) {
      head.push_back(b);
      acc = m;
      continue;
    }
    // A zero-length segment would divide by zero, so it cuts at its start.
    const float r = m == acc ? 0.0f : std::clamp((d - acc) / (m - acc), 0.0f, 1.0f);
    const Vector3 cut = a + (b - a) * r;
    if ((cut - head.back()).sqrMagnitude() >= SamePointSqr) head.push_back(cut);
    tail.push_back(cut);
    for (int j = i; j < count; ++j)
      if ((positions[j] - tail.back()).sqrMagnitude() >= SamePointSqr) tail.push_back(positions[j]);
    // A cut on the last point leaves only itself, so it is doubled to keep tail a drawable
    // segment.
    if (tail.size() == 1) tail.push_back(tail.front());
    return;
  }
}

float CatPath::DirAngle(Vector2 v) { return -Vector2Extensions::TargetAngle(Vector2(1.0f, 0.0f), v); }

std::optional<CatPath::Pose> CatPath::UpdateSpline(const std::vector<Vector3>& positions, const SplineEnds& ends,
                                                   float splineOffset, std::vector<Vector3>& line) {
  const size_t n = positions.size();
  if (n <= 1) return std::nullopt;

  // One shift for every point keeps the shape intact and lands line[n] on frontPosition.
  const Vector3 shift = ends.frontPosition - positions[n - 1];
  line.resize(n + 2);
  line[0] = positions[0] - ends.backRight * splineOffset + shift;
  Vector3 firstUp;
  for (size_t i = 0; i < n; ++i) {
    Vector2 dir;
    if (i + 1 < n) dir += Vector2(positions[i + 1].x - positions[i].x, positions[i + 1].y - positions[i].y);
    if (i > 0) dir += Vector2(positions[i].x - positions[i - 1].x, positions[i].y - positions[i - 1].y);
    if (i == 0) firstUp = Quaternion::Euler(0.0f, 0.0f, DirAngle(dir)) * Vector3(0.0f, 1.0f, 0.0f);
    line[i + 1] = positions[i] + shift;
  }
  line[n + 1] = positions[n - 1] + ends.frontRight * splineOffset + shift;
  return Pose{line[1], firstUp};
}

float CatPath::CalcLength(const std::vector<Vector3>& positions) {
  float sum = 0.0f;
  for (size_t i = 1; i < positions.size(); ++i) sum += (positions[i] - positions[i - 1]).magnitude();
  return sum;
}
