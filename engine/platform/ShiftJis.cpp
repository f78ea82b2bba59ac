#include "engine/platform/ShiftJis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {
// Converts with a per-character fallback: on an unconvertible or invalid
// input sequence, writes `fallback` and skips one input unit.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view fallback,
                    size_t (*unitLength)(std::string_view rest)) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv has no ") + from + " -> " + to);
  std::string out;
  char buf[256];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, sizeof buf - dstLeft);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ (no such character / bad bytes) or EINVAL (cut-off sequence).
    out += fallback;
    const size_t skip = std::min(srcLeft, unitLength(std::string_view(src, srcLeft)));
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, sizeof buf - dstLeft);
  iconv_close(cd);
  return out;
}

// One UTF-8 character (or one byte when the lead byte is invalid).
size_t Utf8Unit(std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 1;
  size_t k = 1;
  while (k < n && k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) ++k;
  return k;
}

size_t ByteUnit(std::string_view) { return 1; }
}  // namespace

// The Shift_JIS that phones and desktops write is code page 932: ASCII kept
// as it is (backslash, tilde) and the NEC and IBM extensions (circled
// numbers, full-width tilde and minus). iconv's strict SHIFT_JIS maps 0x5C
// and 0x7E to yen and overline and lacks the extensions.
constexpr const char* kCodePage = "CP932";

std::string ShiftJis::Encode(std::string_view utf8) { return Convert(kCodePage, "UTF-8", utf8, "?", Utf8Unit); }

std::string ShiftJis::Decode(std::string_view sjis) {
  return Convert("UTF-8", kCodePage, sjis, "\xEF\xBF\xBD", ByteUnit);
}

bool ShiftJis::RoundTrips(std::string_view utf8) { return Decode(Encode(utf8)) == utf8; }
