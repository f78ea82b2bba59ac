#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Raw DEFLATE streams (RFC 1951: no zlib or gzip header).
class Deflate {
 public:
  static std::string Compress(std::string_view bytes);
  // Throws std::runtime_error for a stream that is damaged, cut short, or
  // would inflate beyond maxOutput bytes.
  static std::string Decompress(std::string_view stream, size_t maxOutput = size_t(256) << 20);
};
