/*
 * Expands number items in a format string. Expand scans the text and hands each item's specifier
 * to a callback, which the Format overloads supply; Item does the formatting for integers and
 * doubles. An empty optional means the specifier is not understood, and Expand then leaves the
 * item as written.
 */
#include "game/toolkit/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/FloatText.h"
#include "game/toolkit/NumberFormat.h"

namespace {
// Reads the count after a format letter. None gives 0, so "N" acts as "N0"; trailing characters or
// a value outside 0 to 99 make the whole specifier unknown.
std::optional<int> Digits(std::string_view s) {
  if (s.empty()) return 0;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 0 || v > 99) return std::nullopt;
  return v;
}

// Narrowed to float first, so digits beyond float precision do not show.
std::string Shortest(double v) {
  return ShortestFloatText(static_cast<float>(v));
}

// The item's text for a number, or nullopt for a specifier we do not know.
template <class N>
std::optional<std::string> Item(std::string_view spec, N value) {
  constexpr bool integral = std::is_integral_v<N>;
  const double d = static_cast<double>(value);
  if (spec.empty()) {
    if constexpr (integral) return std::to_string(value);
    else return Shortest(d);
  }
  // These two patterns have no format letter, so they must be matched before the letter is taken
  // from the first character.
  if (spec == "#,0") return NumberFormat::Grouped(d, 0);
  if (spec == "0") return NumberFormat::Fixed(d, 0);
  const char kind = static_cast<char>(spec[0] & ~0x20);  // upper case
  const auto n = Digits(spec.substr(1));
  if (!n) return std::nullopt;
  if (kind == 'N') return NumberFormat::Grouped(d, *n);
  if (kind == 'F') return NumberFormat::Fixed(d, *n);
  if (kind == 'D') {
    if constexpr (!integral) return std::nullopt;  // D is for integers only
    else {
      // The sign is taken off before padding and does not count toward the width: -7 with "D3"
      // becomes "7", then "007", then "-007".
      std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
      if (static_cast<int>(digits.size()) < *n) digits.insert(0, static_cast<size_t>(*n) - digits.size(), '0');
      return (value < 0 ? "-" : "") + digits;
    }
  }
  return std::nullopt;
}

// Copies the format, replacing items for which make returns text. The scan runs once from left to
// right, so inserted text is not itself expanded.
template <class Make>
std::string Expand(std::string_view format, Make make) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are checked before items, so "{{0}}" comes out as "{0}" and not as the
    // number.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view body = format.substr(i + 1, close - i - 1);
        const size_t colon = body.find(':');
        const std::string_view index = body.substr(0, colon);
        const std::string_view spec = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
        // There is one argument, so 0 is the only index accepted.
        if (index == "0") {
          if (auto text = make(spec)) {
            out += *text;
            i = close;
            continue;
          }
        }
      }
    }
    // Also reached by a brace whose item was not understood. Only that one character is copied and
    // the scan goes on behind it, so "{0:X}" appears unchanged.
    out += c;
  }
  return out;
}
}  // namespace

std::string CompositeFormat::Format(std::string_view format, int64_t value) {
  return Expand(format, [value](std::string_view spec) { return Item(spec, value); });
}

std::string CompositeFormat::Format(std::string_view format, double value) {
  return Expand(format, [value](std::string_view spec) { return Item(spec, value); });
}

std::string CompositeFormat::Format(std::string_view format, std::string_view number) {
  return Expand(format, [number](std::string_view spec) -> std::optional<std::string> {
    // The number is already text, so an item with a specifier stays as written.
    if (!spec.empty()) return std::nullopt;
    return std::string(number);
  });
}
