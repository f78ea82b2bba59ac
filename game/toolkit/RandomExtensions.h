#pragma once
#include "game/toolkit/Random.h"

// Float and range draws on a generator object.
struct RandomExtensions {
  static float NextFloat(Random& random) { return static_cast<float>(random.NextDouble()); }
  // (max - min) * NextDouble + min.
  static float Range(Random& random, float min, float max) {
    return static_cast<float>((max - min) * random.NextDouble() + min);
  }
  // Next(min, max): max excluded.
  static int Range(Random& random, int min, int max) { return random.Next(min, max); }
};
