/*
 * Works on colours by value and returns new ones. Add clamps all four channels, while the
 * single-channel functions clamp the one they change and pass the others through as given.
 */
#include "game/toolkit/ColorExtensions.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace {
float C01(float v) { return Mathf::Clamp01(v); }
// Clamps before scaling, so the result fits two hex digits. In the default rounding mode 0.5 gives
// 127.5, which rounds to 128.
int Channel(float v) { return static_cast<int>(std::nearbyint(C01(v) * 255.0f)); }
}  // namespace

Color ColorExtensions::Add(Color a, Color b) { return {C01(a.r + b.r), C01(a.g + b.g), C01(a.b + b.b), C01(a.a + b.a)}; }
Color ColorExtensions::AddR(Color c, float f) { return {C01(c.r + f), c.g, c.b, c.a}; }
Color ColorExtensions::AddG(Color c, float f) { return {c.r, C01(c.g + f), c.b, c.a}; }
Color ColorExtensions::AddB(Color c, float f) { return {c.r, c.g, C01(c.b + f), c.a}; }
Color ColorExtensions::AddA(Color c, float f) { return {c.r, c.g, c.b, C01(c.a + f)}; }
Color ColorExtensions::SetR(Color c, float f) { return {C01(f), c.g, c.b, c.a}; }
Color ColorExtensions::SetG(Color c, float f) { return {c.r, C01(f), c.b, c.a}; }
Color ColorExtensions::SetB(Color c, float f) { return {c.r, c.g, C01(f), c.a}; }
Color ColorExtensions::SetA(Color c, float f) { return {c.r, c.g, c.b, C01(f)}; }

// For example, (1, 0.5, 0) gives "#FF8000".
std::string ColorExtensions::ToColorCode(Color c) {
  // NaN clamps to itself; treat it as 0 so the code stays six digits.
  auto ch = [](float v) { return std::isnan(v) ? 0 : Channel(v); };
  // Room for the hash sign, six digits and the terminating null.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
  return buf;
}
