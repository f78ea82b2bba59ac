#pragma once
#include <cstdio>
#include <string>

// How the checker spells the strokes of the input scripts it writes.
namespace ScriptText {
// World units between the pointer's frame positions along a stroke.
inline constexpr float Spacing = 0.25f;

// Screen percentages keep a script valid at any resolution of the same shape.
inline std::string Percent(float v, float size) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", 100.0f * v / size);
  return buf;
}
}  // namespace ScriptText
