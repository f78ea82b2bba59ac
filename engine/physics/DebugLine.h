#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

// One coloured segment of the physics debug view, in world units.
struct DebugLine {
  Vector2 start;
  Vector2 end;
  Color color;
};
