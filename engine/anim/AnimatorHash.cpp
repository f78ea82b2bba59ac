/*
 * Turns names into ids with a byte-at-a-time CRC-32: the table is built at compile time, and each
 * input byte costs one lookup.
 */
#include "engine/anim/AnimatorHash.h"

#include <array>

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Shifts out the low bit and folds in the bit-reversed polynomial when that bit was 1.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace

int32_t AnimatorStringToHash(std::string_view name) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : name) c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  // Two's-complement reinterpretation, well defined since C++20.
  return static_cast<int32_t>(c ^ 0xFFFFFFFFu);
}
