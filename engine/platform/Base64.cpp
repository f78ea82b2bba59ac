/*
 * Turns bytes into Base64 text and back, three bytes to four characters. Both directions gather a
 * group in a 24-bit number and cut it into 6-bit or 8-bit parts. Encode pads a short last group;
 * Decode first strips white space, then checks length, padding and alphabet as it goes.
 */
#include "engine/platform/Base64.h"

#include <cstdint>
#include <stdexcept>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: the 6-bit value of a character, or -1 for one outside it, "=" included.
int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string Base64::Encode(std::string_view bytes, bool lineBreaks) {
  std::string out;
  const size_t chars = (bytes.size() + 2) / 3 * 4;
  out.reserve(chars + (lineBreaks ? chars / 76 * 2 : 0));
  size_t column = 0;
  auto put = [&](char c) {
    // The break goes in before the 77th character rather than after the 76th, so text that ends on
    // a full line gets no trailing break.
    if (lineBreaks && column == 76) {
      out += "\r\n";
      column = 0;
    }
    out += c;
    ++column;
  };
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The uint8_t casts matter where char is signed: a byte such as 0xFF would otherwise spread
    // its sign over the higher bits.
    uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    put(kAlphabet[(v >> 6) & 63]);
    put(kAlphabet[v & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left gives two characters and "==", two give three and "=". For "M" (77) the 6-bit
    // parts are 19 and 16, so the output is "TQ==".
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

std::string Base64::Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (!IsSpace(c)) clean += c;
  if (clean.size() % 4 != 0) throw std::invalid_argument("Base64 text length is not a multiple of 4");
  // Counts "=" in the last two places only; more than two, as in "A===", fail the position check
  // below.
  size_t pad = 0;
  if (!clean.empty() && clean.back() == '=') ++pad;
  if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    const bool last = i + 4 == clean.size();
    int v[4];
    for (int k = 0; k < 4; ++k) {
      const char c = clean[i + k];
      if (c == '=') {
        // Padding may stand only in the last group's final pad places: with pad 1, k must be 3.
        // "AB=C" has pad 1 but its "=" at k 2, so it throws.
        if (!last || k < 4 - static_cast<int>(pad)) throw std::invalid_argument("misplaced Base64 padding");
        v[k] = 0;
        continue;
      }
      v[k] = Value(c);
      if (v[k] < 0) throw std::invalid_argument("character outside the Base64 alphabet");
    }
    const uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out += static_cast<char>((n >> 16) & 0xFF);
    // Each "=" stands for one absent byte: "TQ==" has pad 2 and yields only the first byte, 77.
    if (!last || pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (!last || pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}
