#pragma once
#include <cstdint>

// The process's shared generator, the one the engine's own random calls draw
// from. Main thread only. Seeded freshly at first use; InitState makes it
// repeatable (tests, replays).
class PlatformRandom {
 public:
  static void InitState(int32_t seed);
  // [0, 1], both ends included.
  static float value();
  // [min, max], both ends included (the order of the ends does not matter).
  static float Range(float min, float max);
  // [min, max); min when they are equal; (max, min] when max < min.
  static int Range(int min, int max);
};
