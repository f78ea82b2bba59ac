#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

// Raw DEFLATE streams (RFC 1951: no zlib or gzip header).
class Deflate {
 public:
  static std::string Compress(std::string_view bytes);
  // Throws std::runtime_error for a stream that is damaged, cut short, or
  // would inflate beyond maxOutput bytes.
  static std::string Decompress(std::string_view stream, size_t maxOutput = size_t(256) << 20);

  // zlib counts bytes in 32 bits, so longer inputs are handed over in pieces
  // of at most maxPiece bytes. The plain calls use the largest piece; tests
  // use small ones to walk the piece boundaries.
  static constexpr size_t MaxPiece = std::numeric_limits<unsigned int>::max();
  static std::string CompressInPieces(std::string_view bytes, size_t maxPiece);
  static std::string DecompressInPieces(std::string_view stream, size_t maxOutput, size_t maxPiece);
};
