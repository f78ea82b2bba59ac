#pragma once
#include <cstdint>

#include "engine/math/Color.h"

// One 8-bit RGBA pixel, as textures store and the screen reads back.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  Color32(const Color& c) : r(c.R8()), g(c.G8()), b(c.B8()), a(c.A8()) {}  // NOLINT: implicit like Color
  operator Color() const { return Color::FromBytes(r, g, b, a); }           // NOLINT
  bool operator==(const Color32&) const = default;
};
