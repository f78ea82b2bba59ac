/*
 * Holds a colour as four floats and converts it to and from 8-bit channels. Arithmetic works
 * channel by channel, alpha included, and does not clamp, so sums may leave the range until they
 * are turned into bytes.
 */
#pragma once
#include <cstdint>
#include <ostream>

#include "engine/math/Mathf.h"

// Linear RGBA in [0, 1] (values outside are allowed until clamped by a user).
struct Color {
  // Alpha starts at 1, so a default colour is opaque black, unlike clear().
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not pure {1, 1, 0}: green and blue are 235/255 and 4/255.
  static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // From 8-bit channels, as content files and pixels give them.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  uint8_t R8() const { return ToByte(r); }
  uint8_t G8() const { return ToByte(g); }
  uint8_t B8() const { return ToByte(b); }
  uint8_t A8() const { return ToByte(a); }

  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Approximate per channel, so two colours may compare equal without having identical bits.
  bool operator==(const Color& o) const {
    return Mathf::Approximately(r, o.r) && Mathf::Approximately(g, o.g) && Mathf::Approximately(b, o.b) &&
           Mathf::Approximately(a, o.a);
  }
  bool operator!=(const Color& o) const { return !(*this == o); }

  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

 private:
  // Clamping comes first because converting an out-of-range float to uint8_t is undefined. Adding
  // 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, while 1.0 gives 255.5, cut to 255.
  static uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
};

inline std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
