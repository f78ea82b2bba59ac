#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Batch2D.h"

// Triangles of a polyline of some width in the xy plane (z follows the
// points). Joins: mitred when cornerVertices is 0 (bevelled where a mitre
// would spike), else round with that many extra vertices per corner. Caps:
// flat when capVertices is 0, else round. Width and colour are functions of
// the fraction of the line's length.
struct LineStyle {
  std::function<float(float)> width;
  std::function<Color32(float)> color;
  int cornerVertices = 0;
  int capVertices = 0;
  bool loop = false;
};

void BuildLineGeometry(std::span<const Vector3> points, const LineStyle& style, std::vector<Vertex2D>& vertices,
                       std::vector<uint32_t>& indices);
