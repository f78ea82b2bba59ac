#pragma once
#include <vector>

#include "engine/math/Vector2.h"

// Plane geometry for polygon colliders: Box2D only takes convex polygons of
// a few vertices, so outlines are cut into such pieces here.
namespace polygon2d {

using Outline = std::vector<Vector2>;

// Twice the signed area's half: positive for counter-clockwise outlines.
float SignedArea(const Outline& points);
bool IsConvex(const Outline& ccw);
bool SelfIntersects(const Outline& points);
// Drops points within `weld` of their predecessor and points on a straight
// line between their neighbours.
Outline Clean(const Outline& points, float weld);
// Counter-clockwise hull without collinear points; points closer than
// `weld` count as one.
Outline ConvexHull(Outline points, float weld);

enum class Result { Ok, Degenerate, SelfIntersecting };

// Splits a simple outline (either winding) into convex counter-clockwise
// pieces of at most maxVertices. A self-intersecting outline is replaced by
// its hull (result SelfIntersecting); a degenerate one gives no pieces.
Result DecomposeConvex(const Outline& outline, int maxVertices, float weld, std::vector<Outline>& pieces);

}  // namespace polygon2d
