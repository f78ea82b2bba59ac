/*
 * Computes easing curves, floors floats at a decimal digit and writes seconds as time text. The
 * formatters share one path: ToSpan rounds the seconds to whole milliseconds and splits them, then
 * either a fixed layout or UnitText joins the parts. Rounding before splitting lets a carry reach
 * the larger units, so 59.9996 s reads as one minute and not as 60 seconds. Nothing is kept
 * between calls.
 */
#include "game/toolkit/FloatExtentions.h"

#include <cmath>
#include <stdexcept>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// The largest span of whole milliseconds the formatters accept (that of a
// signed 64-bit count of 100 ns ticks), so every component fits its type.
constexpr double kMaxMilliseconds = 922337203685477.0;

struct Span {
  long long days, hours, minutes, seconds, milliseconds;
};

Span ToSpan(float f) {
  const double ms = static_cast<double>(f) * 1000.0;
  // Written as a negated <= so that NaN, which fails any ordered comparison, throws as well and
  // does not reach llround.
  if (!(std::fabs(ms) <= kMaxMilliseconds))
    throw std::out_of_range("time value " + std::to_string(f) + " s cannot be shown as a time");
  const long long total = std::llround(ms);  // half away from zero
  Span s;
  // Days are not wrapped, the smaller units are remainders: 90061.5 s gives 1 day, 1 hour, 1
  // minute, 1 second and 500 ms. Division truncates toward zero, so a negative time has no
  // positive part: -61.5 s gives -1, -1 and -500.
  s.days = total / 86400000;
  s.hours = total / 3600000 % 24;
  s.minutes = total / 60000 % 60;
  s.seconds = total / 1000 % 60;
  s.milliseconds = total % 1000;
  return s;
}

// Decimal integer with leading zeros to at least width digits ("-05" for -5).
std::string Padded(long long v, size_t width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

// The first unit is written bare and later ones get two digits, as in 1h02m05s.
void Append(std::string& text, long long amount, const std::string& unit) {
  text = text.empty() ? std::to_string(amount) + unit : text + Padded(amount, 2) + unit;
}

// The unit texts formatter. countdown: without isFull the first unit written
// is returned alone, plus one; with isFull the seconds are written plus one.
std::string UnitText(float f, const std::string& secondsStr, const std::string& minutesStr,
                     const std::string& hoursStr, const std::string& daysStr, bool isFull, bool countdown) {
  Span s = ToSpan(f);
  std::string text;
  if (daysStr.empty()) {
    // With no text for days, 25 hours stay 25 hours; if the hours have no text either, they go on
    // as 1500 minutes. The folding must run from the largest unit down, as each step uses the sum
    // made by the one before.
    s.hours += s.days * 24;
  } else if (s.days > 0) {
    if (countdown && !isFull) return std::to_string(s.days + 1) + daysStr;
    text = std::to_string(s.days) + daysStr;
  }
  if (hoursStr.empty()) {
    s.minutes += s.hours * 60;
  } else if (s.hours > 0 || (isFull && !text.empty())) {
    if (countdown && !isFull) return std::to_string(s.hours + 1) + hoursStr;
    Append(text, s.hours, hoursStr);
  }
  if (minutesStr.empty()) {
    s.seconds += s.minutes * 60;
  } else if (s.minutes > 0 || (isFull && !text.empty())) {
    // A countdown of 90 s stops here with the amount 2.
    if (countdown && !isFull) return std::to_string(s.minutes + 1) + minutesStr;
    Append(text, s.minutes, minutesStr);
  }
  if (secondsStr.empty()) return text;
  // An empty text forces the seconds out, so a time of 0 still shows an amount.
  if (s.seconds > 0 || text.empty() || isFull) {
    if (countdown && !isFull) return std::to_string(s.seconds + 1) + secondsStr;
    Append(text, countdown ? s.seconds + 1 : s.seconds, secondsStr);
  }
  return text;
}
}  // namespace

float FloatExtentions::EaseInQuadratic(float t) { return t * t; }
float FloatExtentions::EaseOutQuadratic(float t) { return -(t - 2.0f) * t; }
// The halves meet at 0.5: t = 0.5 gives u = 0 and a result of 0.5, and t = 0.75 gives u = 0.5 and
// 0.875.
float FloatExtentions::EaseInOutQuadratic(float t) {
  const float s = 2.0f * t;
  if (s < 1.0f) return s * s / 2.0f;
  const float u = s - 1.0f;
  return -(u * (u - 2.0f) - 1.0f) / 2.0f;
}

float FloatExtentions::EaseInCubic(float t) { return t * t * t; }
float FloatExtentions::EaseOutCubic(float t) {
  const float u = t - 1.0f;
  return u * u * u + 1.0f;
}
float FloatExtentions::EaseInOutCubic(float t) {
  const float s = 2.0f * t;
  if (s < 1.0f) return s * s * s / 2.0f;
  // u runs from -1 to 0 while t goes from 0.5 to 1, so the cube plus 2, halved, climbs from 0.5 to
  // 1. The quartic and quintic second halves use the same shift.
  const float u = s - 2.0f;
  return (u * u * u + 2.0f) / 2.0f;
}

float FloatExtentions::EaseInQuartic(float t) { return t * t * t * t; }
float FloatExtentions::EaseOutQuartic(float t) {
  const float u = t - 1.0f;
  return -(u * u * u * u - 1.0f);
}
float FloatExtentions::EaseInOutQuartic(float t) {
  const float s = 2.0f * t;
  if (s < 1.0f) return s * s * s * s / 2.0f;
  const float u = s - 2.0f;
  return -(u * u * u * u - 2.0f) / 2.0f;
}

float FloatExtentions::EaseInQuintic(float t) { return t * t * t * t * t; }
float FloatExtentions::EaseOutQuintic(float t) {
  const float u = t - 1.0f;
  return u * u * u * u * u + 1.0f;
}
float FloatExtentions::EaseInOutQuintic(float t) {
  const float s = 2.0f * t;
  if (s < 1.0f) return s * s * s * s * s / 2.0f;
  const float u = s - 2.0f;
  return (u * u * u * u * u + 2.0f) / 2.0f;
}

float FloatExtentions::EaseInSinusoidal(float t) { return 1.0f - std::cos(t * kHalfPi); }
float FloatExtentions::EaseOutSinusoidal(float t) { return std::sin(t * kHalfPi); }
// The cosine falls from 1 to -1 over the range, which makes the result rise from 0 to 1 through
// 0.5 at the middle.
float FloatExtentions::EaseInOutSinusoidal(float t) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }

float FloatExtentions::EaseInCircular(float t) { return -(std::sqrt(1.0f - t * t) - 1.0f); }
float FloatExtentions::EaseOutCircular(float t) {
  const float u = t - 1.0f;
  return std::sqrt(1.0f - u * u);
}
// Each half has its own root, so NaN starts only below t = -0.5 or above t = 1.5.
float FloatExtentions::EaseInOutCircular(float t) {
  const float s = 2.0f * t;
  if (s < 1.0f) return -(std::sqrt(1.0f - s * s) - 1.0f) / 2.0f;
  const float u = s - 2.0f;
  return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
}

float FloatExtentions::Floor(float f, unsigned int digits) {
  if (digits == 0) return std::floor(f);
  const float up = static_cast<float>(std::pow(10.0, static_cast<double>(digits)));
  const float down = static_cast<float>(std::pow(10.0, -static_cast<double>(digits)));
  // Floors toward minus infinity: with one digit 1.29 becomes 1.2, but -1.21 becomes -1.3.
  return std::floor(f * up) * down;
}

std::string FloatExtentions::ToTimeString(float f) {
  const Span s = ToSpan(f);
  std::string text = Padded(s.minutes, 2) + "'" + Padded(s.seconds, 2) + "\"" + Padded(s.milliseconds, 3);
  if (s.hours > 0) text = Padded(s.hours, 2) + ":" + text;
  return text;
}

std::string FloatExtentions::ToTimerString(float f) {
  const Span s = ToSpan(f);
  std::string text = Padded(s.seconds, 2);
  // The hours are tested too, so that 3605 s reads 01:00:05 and keeps its zero minutes.
  if (s.minutes > 0 || s.hours > 0) text = Padded(s.minutes, 2) + ":" + text;
  if (s.hours > 0) text = Padded(s.hours, 2) + ":" + text;
  return text;
}

std::string FloatExtentions::ToTimeString(float f, const std::string& secondsStr, const std::string& minutesStr,
                                          const std::string& hoursStr, const std::string& daysStr, bool isFull) {
  return UnitText(f, secondsStr, minutesStr, hoursStr, daysStr, isFull, false);
}

std::string FloatExtentions::ToTimerString(float f, const std::string& secondsStr, const std::string& minutesStr,
                                           const std::string& hoursStr, const std::string& daysStr, bool isFull) {
  return UnitText(f, secondsStr, minutesStr, hoursStr, daysStr, isFull, true);
}

std::string FloatExtentions::ToTimeStringJ(float f, bool isFull) {
  return ToTimeString(f, "秒", "分", "時間", "日", isFull);
}

// Adds the second before the split, so it carries: 59 s is shown as 1分00秒.
std::string FloatExtentions::ToTimerStringJ(float f) { return ToTimeStringJ(f + 1.0f, true); }
