/*
 * Reads four insets from text and judges them against a screen size. Parse splits at commas,
 * converts each part and passes the result to Check with no screen size, so text alone is tested
 * for sign and finiteness only. Check with a real width and height also tests how much of the
 * screen is left.
 */
#include "engine/render/SafeAreaInsets.h"

#include <charconv>
#include <cmath>

#include "engine/core/FloatText.h"

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Number(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return ShortestFloatText(v);
}
}  // namespace

std::optional<SafeAreaInsets> SafeAreaInsets::Parse(std::string_view text, std::string& error) {
  float v[4] = {};
  size_t n = 0;
  // n counts the commas passed, so it ends at 3 for four numbers. "1,2" stops with n = 1 and
  // reports 2; a fifth part, even an empty one after a trailing comma, is refused before it could
  // be written past v[3].
  for (size_t start = 0;; ++n) {
    const size_t comma = text.find(',', start);
    const std::string_view part = Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (n == 4) {
      error = "four numbers, not more";
      return std::nullopt;
    }
    double d = 0;
    // Past float range is no number, as a float reader would say.
    if (!ParseDouble(part, d) || (std::isfinite(d) && !std::isfinite(static_cast<float>(d)))) {
      error = "'" + std::string(part.substr(0, 20)) + "' is not a number";
      return std::nullopt;
    }
    v[n] = static_cast<float>(d);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (n != 3) {
    error = "four numbers, not " + std::to_string(n + 1);
    return std::nullopt;
  }
  SafeAreaInsets insets{v[0], v[1], v[2], v[3]};
  // Zero sizes skip the screen tests. A good result also leaves error empty, clearing whatever the
  // caller had in it.
  error = insets.Check(0, 0);
  if (!error.empty()) return std::nullopt;
  return insets;
}

std::string SafeAreaInsets::Check(int width, int height) const {
  // NaN compares false with everything, so v < 0 alone would let it through.
  for (float v : {left, right, top, bottom})
    if (!std::isfinite(v) || v < 0) return "inset " + Number(v) + " is not a finite number of pixels from 0 up";
  if (width > 0 && left + right >= static_cast<float>(width))
    return "left and right insets " + Number(left) + " + " + Number(right) + " cover the screen's width " +
           std::to_string(width);
  if (height > 0 && top + bottom >= static_cast<float>(height))
    return "top and bottom insets " + Number(top) + " + " + Number(bottom) + " cover the screen's height " +
           std::to_string(height);
  // A phone's notch and bars take a little of an edge; insets that leave
  // less than half the screen leave no room to play.
  if (width > 0 && left + right > static_cast<float>(width) / 2)
    return "left and right insets " + Number(left) + " + " + Number(right) + " leave less than half the screen's width " +
           std::to_string(width);
  // Exactly half is still accepted: on a height of 1000, 300 + 200 passes, 300 + 201 fails here
  // and 600 + 400 has already failed as covering the screen.
  if (height > 0 && top + bottom > static_cast<float>(height) / 2)
    return "top and bottom insets " + Number(top) + " + " + Number(bottom) +
           " leave less than half the screen's height " + std::to_string(height);
  return {};
}
