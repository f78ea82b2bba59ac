#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

// A number far beyond the float range: a float mantissa times a power of ten
// with a 64-bit exponent. Every operation returns the normal form:
//   zero is (0, 0);
//   index >= 0: 1 <= |value| < 1000, index a multiple of 3;
//   index < 0: 1 <= |value| < 10.
// Infinite or NaN intermediates are logged and become a mantissa of 1.
class InfiniteFloat {
 public:
  // Suffixes for index / 3, and Japanese units for groups of four digits.
  static const std::vector<std::string> unit;
  static const std::vector<std::string> unitC;
  static const InfiniteFloat Zero;
  static const InfiniteFloat One;

  constexpr InfiniteFloat() = default;
  // value * 10^(index % 3) at index (index / 3) * 3, then normalised.
  explicit InfiniteFloat(float value, int64_t index = 0);
  // Integers up to 10^9 keep all their digits until the float conversion.
  template <std::unsigned_integral U>
  explicit InfiniteFloat(U value) : InfiniteFloat(FromUnsigned(static_cast<uint64_t>(value))) {}
  // (value, index) normalised as given.
  static InfiniteFloat CreateInstance(float value, int64_t index = 0);

  float Value() const { return value_; }
  int64_t Index() const { return index_; }
  void Reset() { *this = InfiniteFloat(); }

  friend InfiniteFloat operator+(const InfiniteFloat& a, const InfiniteFloat& b);
  friend InfiniteFloat operator-(const InfiniteFloat& a, const InfiniteFloat& b);
  friend InfiniteFloat operator*(const InfiniteFloat& a, const InfiniteFloat& b);
  friend InfiniteFloat operator/(const InfiniteFloat& a, const InfiniteFloat& b);
  friend InfiniteFloat operator+(const InfiniteFloat& a, float f);
  friend InfiniteFloat operator+(float f, const InfiniteFloat& a);
  friend InfiniteFloat operator-(const InfiniteFloat& a, float f);
  friend InfiniteFloat operator-(float f, const InfiniteFloat& a);
  friend InfiniteFloat operator*(const InfiniteFloat& a, float f);
  friend InfiniteFloat operator*(float f, const InfiniteFloat& a);
  friend InfiniteFloat operator/(const InfiniteFloat& a, float f);
  friend InfiniteFloat operator/(float f, const InfiniteFloat& a);
  friend InfiniteFloat operator*(const InfiniteFloat& a, double d);
  friend InfiniteFloat operator*(double d, const InfiniteFloat& a);
  friend InfiniteFloat operator/(const InfiniteFloat& a, double d);
  friend InfiniteFloat operator/(double d, const InfiniteFloat& a);
  InfiniteFloat& operator+=(const InfiniteFloat& b) { return *this = *this + b; }
  InfiniteFloat& operator-=(const InfiniteFloat& b) { return *this = *this - b; }
  InfiniteFloat& operator*=(const InfiniteFloat& b) { return *this = *this * b; }
  InfiniteFloat& operator/=(const InfiniteFloat& b) { return *this = *this / b; }
  static InfiniteFloat Lerp(const InfiniteFloat& a, const InfiniteFloat& b, float t) { return a + (b - a) * t; }

  // Signs first, then the exponent (a larger one is further from zero), then
  // the mantissas.
  friend bool operator==(const InfiniteFloat& a, const InfiniteFloat& b) {
    return a.index_ == b.index_ && a.value_ == b.value_;
  }
  friend bool operator<(const InfiniteFloat& a, const InfiniteFloat& b) {
    const int sa = Sign(a.value_), sb = Sign(b.value_);
    if (sa != sb) return sa < sb;
    if (a.index_ == b.index_) return a.value_ < b.value_;
    return sa > 0 ? a.index_ < b.index_ : a.index_ > b.index_;
  }
  friend bool operator>(const InfiniteFloat& a, const InfiniteFloat& b) { return b < a; }
  friend bool operator<=(const InfiniteFloat& a, const InfiniteFloat& b) { return !(b < a); }
  friend bool operator>=(const InfiniteFloat& a, const InfiniteFloat& b) { return !(a < b); }
  // Against a float: the mantissa against f scaled by 10^-index.
  friend bool operator==(const InfiniteFloat& a, float f) { return a.value_ == a.Scaled(f); }
  friend bool operator<(const InfiniteFloat& a, float f) { return a.value_ < a.Scaled(f); }
  friend bool operator>(const InfiniteFloat& a, float f) { return a.value_ > a.Scaled(f); }
  friend bool operator<=(const InfiniteFloat& a, float f) { return a.value_ <= a.Scaled(f); }
  friend bool operator>=(const InfiniteFloat& a, float f) { return a.value_ >= a.Scaled(f); }
  friend bool operator<(float f, const InfiniteFloat& a) { return a.Scaled(f) < a.value_; }
  friend bool operator>(float f, const InfiniteFloat& a) { return a.Scaled(f) > a.value_; }
  friend bool operator<=(float f, const InfiniteFloat& a) { return a.Scaled(f) <= a.value_; }
  friend bool operator>=(float f, const InfiniteFloat& a) { return a.Scaled(f) >= a.value_; }

  // p - 1 multiplications; 1 for p = 0; 1 / a^-p for p < 0.
  InfiniteFloat Pow(int p) const;
  InfiniteFloat Pow(float p) const;  // Exp(Log() * p)
  // Natural logarithm by a 49-term series after halving into (0, 2].
  InfiniteFloat Log() const;
  // e^a by its series up to the 50th power.
  InfiniteFloat Exp() const;
  InfiniteFloat Sqrt() const;  // Zero for negatives
  static InfiniteFloat Factorial(unsigned int n);
  // Whole part for numbers up to 10^5 (index <= 5); larger ones have no fraction kept.
  InfiniteFloat Floor() const;
  // Saturates at the int range (the mantissa-times-power product is a float).
  int FloorToInt() const;
  float ToFloat() const;
  // Wraps on overflow above index 6, saturates below it.
  uint64_t ToULong() const;

  // Suffix texts: 1.2M, 5.0K, 5.0, 5.00e-2, 1.2e20. Below 10^minIndex the plain number.
  std::string ToString(unsigned int decimalCount = 1, int minIndex = 3) const;
  std::string ToString(const std::vector<std::string>& unitTable) const;
  // The same, with whole numbers below 10^minIndex and "0" below 1.
  std::string ToStringInt(unsigned int decimalCount = 1, int minIndex = 3) const;
  // Japanese unit texts: 12.3万; 1234.0 below 10^4 (1234 in the Int form).
  std::string ToChineseNumerals() const;
  std::string ToChineseNumeralsInt() const;
  std::string ToChineseNumerals(const std::vector<std::string>& unitTable, const std::string& lastUnit) const;
  std::string ToChineseNumeralsInt(const std::vector<std::string>& unitTable, const std::string& lastUnit) const;

 private:
  struct Raw {};
  constexpr InfiniteFloat(Raw, float value, int64_t index) : value_(value), index_(index) {}
  static InfiniteFloat FromUnsigned(uint64_t value);
  static int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }
  // f * 10^-index; 0 stays 0 even where the power is infinite.
  float Scaled(float f) const;
  std::string SuffixText(const std::vector<std::string>& table, bool integerMode, unsigned int decimalCount,
                         int minIndex) const;
  std::string NumeralText(int zeroGroupDecimals, const std::vector<std::string>& table, const std::string& lastUnit,
                          bool integerMode) const;

  float value_ = 0.0f;
  int64_t index_ = 0;
};

inline constexpr InfiniteFloat InfiniteFloat::Zero{};
inline constexpr InfiniteFloat InfiniteFloat::One{InfiniteFloat::Raw{}, 1.0f, 0};
