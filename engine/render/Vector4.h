#pragma once
#include "engine/math/Color.h"

// Four floats for shader vector properties ("_Offsets" and the like).
struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
  bool operator==(const Vector4&) const = default;
};
