#pragma once
#include <algorithm>
#include <cstdint>
#include <span>

class TextureExtensions {
 public:
  // Same length and the same bytes (two encoded images compared).
  static bool Equivalent(std::span<const uint8_t> bytes1, std::span<const uint8_t> bytes2) {
    return bytes1.size() == bytes2.size() && std::equal(bytes1.begin(), bytes1.end(), bytes2.begin());
  }
};
