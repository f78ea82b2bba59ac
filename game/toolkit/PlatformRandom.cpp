/*
 * All draws go through one lazily created Random held by Shared. InitState replaces that
 * generator, so every later draw follows the new seed.
 */
#include "game/toolkit/PlatformRandom.h"

#include <algorithm>
#include <optional>

#include "game/toolkit/Random.h"

namespace {
std::optional<Random>& Shared() {
  static std::optional<Random> generator;
  if (!generator) generator.emplace();
  return generator;
}
}  // namespace

void PlatformRandom::InitState(int32_t seed) { Shared().emplace(seed); }

float PlatformRandom::value() {
  // 2^24 + 1 equally likely steps, so 0 and 1 themselves can come out.
  constexpr int steps = 1 << 24;
  // Next excludes its bound, so steps + 1 lets the quotient reach exactly 1.
  return static_cast<float>(Shared()->Next(steps + 1)) / static_cast<float>(steps);
}

float PlatformRandom::Range(float min, float max) {
  const float r = min + (max - min) * value();
  // Rounding must not step outside the ends.
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

int PlatformRandom::Range(int min, int max) {
  if (min == max) return min;
  if (min < max) return Shared()->Next(min, max);
  // Range(5, 2) subtracts 0, 1 or 2 and gives 5, 4 or 3; 64 bits keep the width from overflowing.
  return static_cast<int>(min - Shared()->NextInt64(0, static_cast<int64_t>(min) - max));
}
