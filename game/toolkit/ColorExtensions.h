#pragma once
#include <string>

#include "engine/math/Color.h"

// Colour helpers; every result component is clamped to [0, 1].
struct ColorExtensions {
  static constexpr Color invisibleWhite{1.0f, 1.0f, 1.0f, 0.0f};

  static Color Add(Color c1, Color c2);
  static Color AddR(Color c, float f);
  static Color AddG(Color c, float f);
  static Color AddB(Color c, float f);
  static Color AddA(Color c, float f);
  static Color SetR(Color c, float f);
  static Color SetG(Color c, float f);
  static Color SetB(Color c, float f);
  static Color SetA(Color c, float f);
  // "#RRGGBB", upper case; each channel rounded to 0..255, halves to even. No alpha.
  static std::string ToColorCode(Color c);
};
