#pragma once
#include <cstdint>
#include <string>

// Easing functions, decimal flooring and time texts, all in single precision.
// The easings clamp nothing: inputs outside [0, 1] extrapolate, and the
// circular ones give NaN where the root's argument is negative.
class FloatExtentions {
 public:
  // The float just above 2^-23.
  static constexpr float Epsilon = __builtin_bit_cast(float, uint32_t{0x34000001u});

  static float EaseInQuadratic(float t);
  static float EaseOutQuadratic(float t);
  static float EaseInOutQuadratic(float t);
  static float EaseInCubic(float t);
  static float EaseOutCubic(float t);
  static float EaseInOutCubic(float t);
  static float EaseInQuartic(float t);
  static float EaseOutQuartic(float t);
  static float EaseInOutQuartic(float t);
  static float EaseInQuintic(float t);
  static float EaseOutQuintic(float t);
  static float EaseInOutQuintic(float t);
  static float EaseInSinusoidal(float t);
  static float EaseOutSinusoidal(float t);
  static float EaseInOutSinusoidal(float t);
  static float EaseInCircular(float t);
  static float EaseOutCircular(float t);
  static float EaseInOutCircular(float t);

  // floor(f * 10^digits) / 10^digits, with float rounding.
  static float Floor(float f, unsigned int digits);

  // Every formatter first rounds f seconds to whole milliseconds, half away
  // from zero. A value too large for that (or NaN) throws std::out_of_range.
  //
  // mm'ss"fff, led by "hh:" when there are hours.
  static std::string ToTimeString(float f);
  // ss, mm:ss or hh:mm:ss.
  static std::string ToTimerString(float f);
  // Units with their texts from the largest down; a unit whose text is empty
  // folds into the next smaller one. isFull also writes zero units after the first.
  static std::string ToTimeString(float f, const std::string& secondsStr, const std::string& minutesStr = "",
                                  const std::string& hoursStr = "", const std::string& daysStr = "",
                                  bool isFull = false);
  // As ToTimeString, for counting down: without isFull only the largest unit,
  // rounded up (amount + 1); with isFull all units, seconds + 1.
  static std::string ToTimerString(float f, const std::string& secondsStr, const std::string& minutesStr = "",
                                   const std::string& hoursStr = "", const std::string& daysStr = "",
                                   bool isFull = true);
  // Japanese unit texts: 1時間02分05秒.
  static std::string ToTimeStringJ(float f, bool isFull = false);
  static std::string ToTimerStringJ(float f);
};
