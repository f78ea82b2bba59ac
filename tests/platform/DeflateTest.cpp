/*
 * Checks raw deflate compression through round trips, a hand-written stream and damaged input.
 * Whole-buffer and piecewise calls are crossed with each other, so both must speak the same
 * format. Failures of every tested kind arrive as std::runtime_error.
 */
#include "engine/platform/Deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

TEST(Deflate, RoundTripsAnyBytes) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string random(5000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  for (const std::string& s : {std::string(), std::string("a"), std::string(100000, 'r'), random})
    EXPECT_EQ(Deflate::Decompress(Deflate::Compress(s)), s);
}

TEST(Deflate, StreamIsRawWithoutHeader) {
  const std::string packed = Deflate::Compress("hello hello hello");
  // A zlib header would start with 0x78; a zlib reader must refuse the stream.
  z_stream z{};
  // inflateInit expects the zlib header, so raw deflate data already fails at its first bytes.
  inflateInit(&z);
  std::string out(64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_DATA_ERROR);
  inflateEnd(&z);
}

TEST(Deflate, ReadsAStoredBlockWrittenByHand) {
  // BFINAL=1, BTYPE=00, LEN=3, NLEN=~3, "abc".
  const std::string stored = std::string("\x01\x03\x00\xfc\xff", 5) + "abc";
  // The length 3 is stored low byte first as 03 00, and its complement 0xfffc as fc ff.
  EXPECT_EQ(Deflate::Decompress(stored), "abc");
}

TEST(Deflate, DamagedCutOrOversizedStreamsRaise) {
  const std::string packed = Deflate::Compress(std::string(10000, 'q') + "tail");
  EXPECT_THROW(Deflate::Decompress(packed.substr(0, packed.size() / 2)), std::runtime_error);
  // The low three bits of 0xff mean a final block of the reserved type 3.
  EXPECT_THROW(Deflate::Decompress("\xff\xff\xff\xff"), std::runtime_error);
  // The text is 10004 bytes long, far over the limit of 100.
  EXPECT_THROW(Deflate::Decompress(packed, 100), std::runtime_error);
  // Empty input is not a valid stream: even an empty text compresses to something with a final
  // block.
  EXPECT_THROW(Deflate::Decompress(""), std::runtime_error);
}

// Long inputs reach zlib in pieces; the piece boundaries must not change
// what comes out, nor hide a cut-short stream.
TEST(Deflate, PiecewiseStreamsRoundTripAndStillNoticeCuts) {
  std::mt19937 rng(11);
  std::string mixed(20000, '\0');
  for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = i % 3 ? 'z' : static_cast<char>(rng());
  // Piece size 0 must work as well, and 100000 exceeds the 20000-byte input, so everything fits in
  // one piece.
  for (size_t piece : {size_t(0), size_t(1), size_t(7), size_t(4096), size_t(100000)}) {
    SCOPED_TRACE(piece);
    for (const std::string& s : {std::string(), std::string("a"), mixed}) {
      EXPECT_EQ(Deflate::Decompress(Deflate::CompressInPieces(s, piece)), s);
      EXPECT_EQ(Deflate::DecompressInPieces(Deflate::Compress(s), size_t(1) << 20, piece), s);
    }
    const std::string packed = Deflate::Compress(mixed);
    // With only the last three bytes gone, much of the output is already produced before the
    // missing end can be noticed.
    EXPECT_THROW(Deflate::DecompressInPieces(packed.substr(0, packed.size() - 3), size_t(1) << 20, piece),
                 std::runtime_error);
    EXPECT_THROW(Deflate::DecompressInPieces(packed, 100, piece), std::runtime_error);
  }
}
