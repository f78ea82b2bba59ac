#pragma once
#include <cstdint>

// A seeded generator object: the same seed gives the same sequence on every
// machine (the game picks repeat stages by seed, so the sequence is data).
// A default-constructed one takes a fresh seed.
class Random {
 public:
  Random();
  explicit Random(int32_t seed);

  // [0, 2^31 - 1).
  int Next();
  // [0, maxValue); 0 when maxValue is 0. A negative maxValue throws std::out_of_range.
  int Next(int maxValue);
  // [minValue, maxValue); minValue when they are equal. minValue > maxValue throws std::out_of_range.
  int Next(int minValue, int maxValue);
  // [0, 1).
  double NextDouble();
  // [minValue, maxValue) over 64 bits, for ranges wider than an int; same rules as Next.
  int64_t NextInt64(int64_t minValue, int64_t maxValue);

 private:
  uint64_t NextBits();
  // Uniform in [0, range) without modulo bias; range > 0.
  uint64_t Below(uint64_t range);
  uint64_t s_[4];
};
