/*
 * Converts data-layer text to numbers, versions, colours, layer bits and compressed forms, keeping
 * no state between calls. ToInt is the strict integer parser under both CompareVersion and
 * ToIntList, so a change in what it accepts changes those too. Bad numbers raise, while colours
 * and layer names have fallback values instead.
 */
#include "game/data/StringExtensions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <regex>
#include <stdexcept>

#include "engine/core/LayerMask.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Deflate.h"
#include "engine/platform/ShiftJis.h"

namespace {
// Yields one piece more than there are separators: "1,,2" gives "1", "" and "2", and an empty text
// gives one empty piece. The pieces are views into s, so its text must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  uint8_t r, g, b;
};
constexpr NamedColor kNamedColors[] = {
    {"red", 255, 0, 0},         {"cyan", 0, 255, 255},     {"blue", 0, 0, 255},       {"darkblue", 0, 0, 160},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128}, {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255},   {"white", 255, 255, 255},  {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},    {"black", 0, 0, 0},        {"orange", 255, 165, 0},   {"brown", 165, 42, 42},
    {"maroon", 128, 0, 0},      {"green", 0, 128, 0},      {"olive", 128, 128, 0},    {"navy", 0, 0, 128},
    {"teal", 0, 128, 128},      {"aqua", 0, 255, 255},     {"magenta", 255, 0, 255},
};

// Folds ASCII letters only, which suffices because the colour names it is compared with are plain
// ASCII.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

int StringExtensions::ToInt(std::string_view str) {
  std::string_view t = str;
  while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
  // std::from_chars takes a leading '-' but not a '+', so the plus is removed by hand. The check
  // below then refuses "+-5", which would otherwise read as -5.
  const bool plus = !t.empty() && t.front() == '+';
  if (plus) t.remove_prefix(1);
  // Error messages quote at most 40 bytes of the input.
  const std::string shown = "'" + std::string(str.substr(0, 40)) + "'";
  if (t.empty() || (plus && t.front() == '-')) throw std::invalid_argument(shown + " is not a decimal integer");
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc::result_out_of_range) throw std::out_of_range(shown + " does not fit in 32 bits");
  // Parsing stops at the first non-digit, so the end pointer has to be checked: "12a" would
  // otherwise pass as 12.
  if (ec != std::errc() || p != t.data() + t.size()) throw std::invalid_argument(shown + " is not a decimal integer");
  return v;
}

int StringExtensions::CompareVersion(std::string_view a, std::string_view b) {
  // Equal texts return before any parsing, so even parts that are not numbers raise nothing here.
  if (a == b) return 0;
  const auto pa = Split(a, '.');
  const auto pb = Split(b, '.');
  const size_t n = std::max(pa.size(), pb.size());
  for (size_t i = 0; i < n; ++i) {
    // With equal leading parts the shorter version is the earlier one: "1.2" against "1.2.0" gives
    // -1. Parts compare as numbers, so "1.10" against "1.9" gives 1. Parts after the deciding one
    // are not parsed.
    if (i >= pa.size()) return -1;
    if (i >= pb.size()) return 1;
    const long long x = ToInt(pa[i]);
    const long long y = ToInt(pb[i]);
    // The difference of two 32-bit parts can overflow; only its sign and,
    // within range, its size matter to callers.
    if (x != y) return static_cast<int>(std::clamp<long long>(x - y, INT_MIN, INT_MAX));
  }
  return 0;
}

bool StringExtensions::IsVersion(std::string_view str) {
  // Static, so the expression is compiled once, on the first call.
  static const std::regex pattern("[0-9]+\\.[0-9]+\\.[0-9]+");
  return std::regex_search(str.begin(), str.end(), pattern);
}

std::string StringExtensions::Compression(std::string_view str) { return Base64::Encode(Deflate::Compress(str), true); }

std::string StringExtensions::DeCompression(std::string_view str) { return Deflate::Decompress(Base64::Decode(str)); }

std::vector<int> StringExtensions::ToIntList(const std::optional<std::string>& str) {
  std::vector<int> out;
  if (!str) return out;
  for (std::string_view piece : Split(*str, ',')) out.push_back(ToInt(piece));
  return out;
}

bool StringExtensions::CheckPictograph(std::string_view text) { return !ShiftJis::RoundTrips(text); }

bool StringExtensions::TryParseHtmlColor(std::string_view s, Color& out) {
  if (s.empty()) return false;
  if (s.front() == '#') {
    std::string_view hex = s.substr(1);
    int d[8];
    // Checking the length first keeps the loop below within the eight elements of d.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return false;
    // Alpha stays 255 when the text has no alpha digits.
    uint8_t c[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
      // A single digit stands for itself doubled, as 17 is 0x11: "8" gives 136, the same as "88",
      // and "f" gives 255.
      for (size_t i = 0; i < hex.size(); ++i) c[i] = static_cast<uint8_t>(d[i] * 17);
    } else {
      for (size_t i = 0; i < hex.size() / 2; ++i) c[i] = static_cast<uint8_t>(d[2 * i] * 16 + d[2 * i + 1]);
    }
    out = Color::FromBytes(c[0], c[1], c[2], c[3]);
    return true;
  }
  for (const NamedColor& n : kNamedColors)
    if (EqualsIgnoreCase(s, n.name)) {
      out = Color::FromBytes(n.r, n.g, n.b);
      return true;
    }
  return false;
}

Color StringExtensions::ToColor(std::string_view str) {
  Color c;
  // A false result leads to magenta, so callers that must tell a bad text from real magenta need
  // TryParseHtmlColor.
  if (TryParseHtmlColor(str, c)) return c;
  return Color(1, 0, 1, 1);
}

int StringExtensions::ToLayer(const std::string& str) { return LayerMask::NameToLayer(str); }

int StringExtensions::ToLayerMask(const std::string& str) {
  // The & 31 keeps the shift count below the width of the type; -1 becomes 31. Shifting an
  // unsigned 1 lets bit 31 be set without signed overflow. Layer 5 gives 32.
  return static_cast<int>(1u << (static_cast<unsigned>(ToLayer(str)) & 31u));
}

int StringExtensions::ToLayerMask(const std::vector<std::string>& strArray) {
  // An empty list gives 0, and one unknown name adds bit 31 to the others.
  int mask = 0;
  for (const auto& s : strArray) mask |= ToLayerMask(s);
  return mask;
}
