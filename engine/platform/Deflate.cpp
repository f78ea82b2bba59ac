#include "engine/platform/Deflate.h"

#include <zlib.h>

#include <stdexcept>

namespace {
constexpr int kRawWindowBits = -15;
}

std::string Deflate::Compress(std::string_view bytes) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflate set-up failed");
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  const size_t produced = z.total_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  out.resize(produced);
  return out;
}

std::string Deflate::Decompress(std::string_view stream, size_t maxOutput) {
  z_stream z{};
  if (inflateInit2(&z, kRawWindowBits) != Z_OK) throw std::runtime_error("inflate set-up failed");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&z);
      throw std::runtime_error(rc == Z_BUF_ERROR ? "deflate stream is cut short" : "deflate stream is damaged");
    }
    out.append(buf, sizeof buf - z.avail_out);
    if (out.size() > maxOutput) {
      inflateEnd(&z);
      throw std::runtime_error("deflate stream inflates beyond the limit");
    }
  }
  inflateEnd(&z);
  return out;
}
