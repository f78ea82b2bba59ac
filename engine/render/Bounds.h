#pragma once
#include "engine/math/Vector3.h"

// Axis-aligned box from its centre and full size.
struct Bounds {
  Vector3 center;
  Vector3 size;
  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
};
