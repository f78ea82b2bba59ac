/*
 * Produces the random sequences. Both constructors expand one 64-bit seed into the four state
 * words, and NextBits advances that state. The bounded integer draws go through Below, while
 * NextDouble uses the bits directly. Changing any step of the seeding or drawing changes the
 * sequence a given seed yields.
 */
#include "game/toolkit/Random.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <random>
#include <stdexcept>

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Two generators made in the same instant must still differ.
uint64_t FreshSeed() {
  static std::atomic<uint64_t> counter{0};
  std::random_device rd;
  uint64_t seed = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  seed ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The counter moves on with each call, so seeds vary even if the clock reading repeats.
  seed ^= counter.fetch_add(0x632BE59BD9B4E019ull, std::memory_order_relaxed);
  return seed;
}

// seed is a by-value copy that SplitMix advances for each word. The four words come out different,
// so the state cannot be all zero, where xoshiro would stay stuck.
void Seed(uint64_t (&s)[4], uint64_t seed) {
  for (auto& w : s) w = SplitMix(seed);
}
}  // namespace

Random::Random() { Seed(s_, FreshSeed()); }

// The sign is extended, so negative seeds are valid and each int gives its own 64-bit seed.
Random::Random(int32_t seed) { Seed(s_, static_cast<uint64_t>(static_cast<int64_t>(seed))); }

uint64_t Random::NextBits() {
  // xoshiro256**
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

uint64_t Random::Below(uint64_t range) {
  // Reject the low end that would make some values more likely than others.
  const uint64_t threshold = (0 - range) % range;
  for (;;) {
    const uint64_t x = NextBits();
    if (x >= threshold) return x % range;
  }
}

int Random::Next() { return static_cast<int>(Below(static_cast<uint64_t>(std::numeric_limits<int>::max()))); }

int Random::Next(int maxValue) {
  if (maxValue < 0) throw std::out_of_range("Random::Next: maxValue must not be negative");
  if (maxValue == 0) return 0;
  return static_cast<int>(Below(static_cast<uint64_t>(maxValue)));
}

int Random::Next(int minValue, int maxValue) { return static_cast<int>(NextInt64(minValue, maxValue)); }

int64_t Random::NextInt64(int64_t minValue, int64_t maxValue) {
  if (minValue > maxValue) throw std::out_of_range("Random::Next: minValue must not exceed maxValue");
  // Unsigned arithmetic: the width of a full 64-bit range does not fit a signed value.
  const uint64_t range = static_cast<uint64_t>(maxValue) - static_cast<uint64_t>(minValue);
  // Returns without drawing, so an empty range does not advance the sequence, and Below is spared
  // a modulo by zero.
  if (range == 0) return minValue;
  return static_cast<int64_t>(static_cast<uint64_t>(minValue) + Below(range));
}

// The top 53 bits fill a double's precision exactly; the largest result is 1 - 2^-53.
double Random::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }
