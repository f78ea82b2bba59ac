/*
 * Compresses and inflates raw deflate data with zlib, feeding input in bounded pieces and
 * collecting output through a fixed buffer. Both loops call Feed, run zlib once and append what it
 * produced, until zlib reports the end of the stream. Inflation also stops at the caller's output
 * limit. Piece size affects how input is handed over, not what inflation returns.
 */
#include "engine/platform/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {
// A negative value tells zlib to use no header or trailer, with a 2^15-byte window. Both
// directions must agree on it, and with no trailer there is no checksum to test.
constexpr int kRawWindowBits = -15;
constexpr size_t kOutChunk = 16384;

// A piece of 0 would never feed anything, so it is raised to 1; the upper bound keeps the size
// within the limit for one piece.
size_t Piece(size_t maxPiece) { return std::clamp<size_t>(maxPiece, 1, Deflate::MaxPiece); }

// Hands zlib the next piece of input once it has used up the last one.
void Feed(z_stream& z, std::string_view bytes, size_t& fed, size_t piece) {
  // Input still unread must not be replaced, or those bytes would be lost.
  if (z.avail_in != 0 || fed == bytes.size()) return;
  const size_t n = std::min(piece, bytes.size() - fed);
  // zlib's next_in is not const by default, though zlib only reads through it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
  z.avail_in = static_cast<uInt>(n);
  fed += n;
}
}  // namespace

std::string Deflate::Compress(std::string_view bytes) { return CompressInPieces(bytes, MaxPiece); }

std::string Deflate::Decompress(std::string_view stream, size_t maxOutput) {
  return DecompressInPieces(stream, maxOutput, MaxPiece);
}

std::string Deflate::CompressInPieces(std::string_view bytes, size_t maxPiece) {
  const size_t piece = Piece(maxPiece);
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflate set-up failed");
  std::string out;
  char buf[kOutChunk];
  size_t fed = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    Feed(z, bytes, fed, piece);
    // Z_FINISH comes with the last piece and must then stay on; fed no longer changes, so it does.
    // Empty input starts with Z_FINISH and still yields a valid stream.
    const int flush = fed == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = deflate(&z, flush);
    // Z_BUF_ERROR only means that this call made no progress, so the loop goes on with fresh input
    // or buffer space.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      deflateEnd(&z);
      throw std::runtime_error("deflate failed");
    }
    // avail_out is the unused part of the buffer: 16384 less 16000 left means 384 new bytes.
    out.append(buf, sizeof buf - z.avail_out);
  }
  deflateEnd(&z);
  return out;
}

std::string Deflate::DecompressInPieces(std::string_view stream, size_t maxOutput, size_t maxPiece) {
  const size_t piece = Piece(maxPiece);
  z_stream z{};
  if (inflateInit2(&z, kRawWindowBits) != Z_OK) throw std::runtime_error("inflate set-up failed");
  std::string out;
  char buf[kOutChunk];
  size_t fed = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    Feed(z, stream, fed, piece);
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    // Out of input with the stream unfinished: cut short.
    const bool starved = rc == Z_BUF_ERROR && z.avail_in == 0 && fed == stream.size();
    // An empty stream ends up here as well: there is nothing to feed, zlib makes no progress and
    // the "cut short" error follows.
    if ((rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) || starved) {
      inflateEnd(&z);
      throw std::runtime_error(starved || rc == Z_BUF_ERROR ? "deflate stream is cut short"
                                                            : "deflate stream is damaged");
    }
    out.append(buf, sizeof buf - z.avail_out);
    // Checked after each chunk, so out passes the limit by at most 16384 bytes before the throw.
    // Output of exactly maxOutput bytes is accepted.
    if (out.size() > maxOutput) {
      inflateEnd(&z);
      throw std::runtime_error("deflate stream inflates beyond the limit");
    }
  }
  inflateEnd(&z);
  return out;
}
