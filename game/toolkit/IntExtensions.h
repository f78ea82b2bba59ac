#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "game/toolkit/Random.h"

// Integer helpers: parity, random sign and weighted index, digits, and texts.
struct IntExtensions {
  static constexpr bool IsEven(int64_t value) { return (value & 1) == 0; }
  static constexpr bool IsOdd(int64_t value) { return (value & 1) == 1; }
  // -1 or +1 from the shared generator.
  static int RandomPlusMinus();
  // Index drawn with probability ratios[i] / sum; -1 when the sum is 0.
  // A negative ratio throws std::invalid_argument, a sum of 2^31 - 1 or more
  // std::overflow_error. The overload without a generator makes a fresh one.
  static int RandomChooseRatio(Random& random, std::span<const int> ratios);
  static int RandomChooseRatio(std::span<const int> ratios);
  // The i-th decimal digit from the right (i = 1 is the units), with the sign
  // of value; 0 for i <= 0 and for places beyond the number.
  static int PickUp(int64_t value, int i);
  // "1,234,567".
  static std::string ToStringWithDigitCommas(int64_t value);
  // "mm:ss" of a number of seconds, each part at least two digits.
  static std::string ToTimeString(int64_t value);
  // Japanese numerals: 10001 is 一万一, 0 is 〇; negatives in plain decimal.
  static std::string ToChineseNumerals(int64_t number);
  // 1234567 gives "1.2M": one digit after the point, prefixes k M G T P E Z Y.
  // decimalPoint is accepted for callers' sake and does not change the text.
  static std::string ToMetricPrefix(uint64_t value, int decimalPoint = 1);
};
