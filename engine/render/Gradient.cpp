#include "engine/render/Gradient.h"

namespace {
// Keys may come in any order from content: pick the neighbours of t by time
// without sorting (no allocation; lines evaluate this per vertex).
template <class Key, class V, class Get>
V Sample(const std::vector<Key>& keys, float t, GradientMode mode, V fallback, Get get) {
  if (keys.empty()) return fallback;
  const Key* below = nullptr;
  const Key* above = nullptr;
  for (const auto& k : keys) {
    if (k.time <= t && (!below || k.time >= below->time)) below = &k;
    if (k.time >= t && (!above || k.time < above->time)) above = &k;
  }
  if (!below) return get(*above);
  if (!above) return get(*below);
  if (mode == GradientMode::Fixed) return get(*above);
  const float span = above->time - below->time;
  const float u = span > 0.0f ? (t - below->time) / span : 0.0f;
  return get(*below) * (1.0f - u) + get(*above) * u;
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color rgb = Sample(colorKeys, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
  float a = Sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.r, rgb.g, rgb.b, a};
}
