#pragma once
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// The geometry of a path move, as pure functions on point lists so that the
// vehicle and its tests share one implementation. A path is a drawn stroke
// moved to start at the origin; only x and y matter.
struct CatPath {
  // Points closer than this (squared) count as one.
  static constexpr float SamePointSqr = 9.9999994e-11f;
  // How far behind the origin the covered part starts, along the back axis.
  static constexpr float BackOffset = 0.1f;

  struct Pose {
    Vector3 position;
    Vector3 up;
  };

  // Cuts the path at arc length length * t. head: the point BackOffset behind
  // the origin along backRight, then the path up to the cut; tail: the cut
  // and the rest of the path (two points at least, or empty when the cut lies
  // beyond the path). Both outputs are cleared first; their capacity is kept.
  static void Split(const Vector3* positions, int count, float length, float t, Vector3 backRight,
                    std::vector<Vector3>& head, std::vector<Vector3>& tail);

  // The body spline through positions, reaching `splineOffset` past each end
  // along the end segments' axes and shifted so the last point sits at
  // frontPosition. Writes count + 2 points to line and returns the shifted
  // first path point with its up direction; nothing (line untouched) for
  // fewer than two points.
  struct SplineEnds {
    Vector3 backRight;   // the back segment's right direction
    Vector3 frontRight;  // the front segment's right direction
    Vector3 frontPosition;
  };
  static std::optional<Pose> UpdateSpline(const std::vector<Vector3>& positions, const SplineEnds& ends,
                                          float splineOffset, std::vector<Vector3>& line);

  // Sum of the distances between neighbours (0 for fewer than two points).
  static float CalcLength(const std::vector<Vector3>& positions);

  // Counter-clockwise angle of v from the x axis in degrees (0 for a zero v).
  static float DirAngle(Vector2 v);
};
