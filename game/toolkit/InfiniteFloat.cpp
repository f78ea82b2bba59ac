/*
 * Does arithmetic on, and writes text for, numbers kept as value_ * 10^index_, a float mantissa
 * with a 64-bit exponent. Operators work out a raw mantissa and exponent and pass them to
 * CreateInstance, where Shorten brings them to one form. In that form a positive exponent is a
 * multiple of 3 with a mantissa below 1000 in size, a negative one has a mantissa below 10, and
 * zero has exponent 0. The text functions, Sqrt and the conversions rely on it. Pow, Log and Exp
 * are built from the operators.
 */
#include "game/toolkit/InfiniteFloat.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/toolkit/FloatExtentions.h"
#include "game/toolkit/NumberFormat.h"

// Entry i stands for 10^(3i), so SuffixText can index it with index_ / 3.
const std::vector<std::string> InfiniteFloat::unit = {"", "K", "M", "B", "T", "Q"};
// Entry i stands for 10^(4i), as these numerals group by four digits; NumeralText has a constant
// that depends on the 13 entries.
const std::vector<std::string> InfiniteFloat::unitC = {"",   "万", "億", "兆", "京", "垓", "秭",
                                                       "穣", "溝", "澗", "正", "載", "極"};

namespace {
// Exponent arithmetic wraps instead of overflowing: the exponent is never
// range-checked, and a signed overflow must not be undefined.
int64_t Add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t Sub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t Neg(int64_t a) { return Sub(0, a); }

// A single-precision power of ten: 0 below about 1e-45, infinity above 3.4e38.
float Pow10(int64_t n) { return static_cast<float>(std::pow(10.0, static_cast<double>(n))); }

// Shorten's loops would not end on infinity, which stays infinite however often it is scaled. The
// mantissa becomes 1 and the exponent is kept, so 5 at 6 divided by zero gives 1 at 6 and a
// warning.
void FixNonFinite(float& v) {
  if (std::isinf(v)) {
    Log::Warning("float value is Infinity.");
    v = 1.0f;
  } else if (std::isnan(v)) {
    Log::Warning("float value is NaN.");
    v = 1.0f;
  }
}

// Moves a positive exponent down to a multiple of 3 into the mantissa.
void AlignIndex(float& v, int64_t& index) {
  // For example, 2 at 7 becomes 20 at 6. Exponents of zero or less are left alone.
  if (index > 0 && index % 3 != 0) {
    v *= Pow10(index % 3);
    index -= index % 3;
    FixNonFinite(v);
  }
}

// Normalises in place, and the order of the loops matters: large mantissas come down first, then
// small ones go up, by thousands while the exponent is positive and by tens after that. So 12345
// at 0 becomes 12.345 at 3, 0.05 at 6 becomes 50 at 3, and 0.05 at 0 becomes 5 at -2.
void Shorten(float& v, int64_t& index) {
  FixNonFinite(v);
  AlignIndex(v, index);
  if (v > 0.0f) {
    while (v >= 1000.0f) { v *= 0.001f; index = Add(index, 3); }
    while (v >= 10.0f && index < 0) { v *= 0.1f; index = Add(index, 1); }
    while (v > 0.0f && v < 1.0f && index > 0) { v *= 1000.0f; index = Sub(index, 3); }
    while (v > 0.0f && v < 1.0f) { v *= 10.0f; index = Sub(index, 1); }
    AlignIndex(v, index);
    // Aligning can push the mantissa past 1000 again (50000 at -1 became 500 at 2).
    while (v >= 1000.0f) { v *= 0.001f; index = Add(index, 3); }
  } else if (v < 0.0f) {
    // Mirrors the positive branch with the comparisons turned round.
    while (v <= -1000.0f) { v *= 0.001f; index = Add(index, 3); }
    while (v <= -10.0f && index < 0) { v *= 0.1f; index = Add(index, 1); }
    while (v < 0.0f && v > -1.0f && index > 0) { v *= 1000.0f; index = Sub(index, 3); }
    while (v < 0.0f && v > -1.0f) { v *= 10.0f; index = Sub(index, 1); }
    AlignIndex(v, index);
    while (v <= -1000.0f) { v *= 0.001f; index = Add(index, 3); }
  } else {
    v = 0.0f;  // also drops the sign of -0
    // A zero that kept an exponent would set the scale of sums: with 60 left on it, adding 5 would
    // multiply the 5 by 10^-60, which is 0 in a float, and lose it.
    index = 0;
  }
}

// A double multiplier as (mantissa, exponent), the mantissa below 1000.
void ShortenDouble(double d, double& m, int64_t& k) {
  // Splitting before the cast to float lets multipliers outside the float range work: 1e50 becomes
  // about 100 at 48, and 0.02 becomes 2 at -2. Zero passes both loops unchanged.
  k = 0;
  if (std::isinf(d)) {
    Log::Warning("double value is Infinity.");
    m = 1.0;
    return;
  }
  if (std::isnan(d)) {
    Log::Warning("double value is NaN.");
    m = 1.0;
    return;
  }
  while (std::fabs(d) >= 1000.0) { d *= 0.001; k += 3; }
  if (std::fabs(d) > 0.0 && std::fabs(d) < 1.0)
    while (std::fabs(d) > 0.0 && std::fabs(d) < 1.0) { d *= 10.0; k -= 1; }
  m = d;
}

// How many times |value| divides by 10 before it falls below 10, and the
// mantissa so scaled into [1, 10).
int Digits(float value, float& mantissa) {
  int n = 0;
  mantissa = value;
  while (std::fabs(mantissa) >= 10.0f) {
    mantissa /= 10.0f;
    ++n;
  }
  return n;
}

template <class I>
I SaturatingCast(float f) {
  // The limits are tested before the cast because converting an out-of-range float is undefined.
  // The upper test needs >=: the largest int32 rounds up to 2^31 as a float, which no longer fits.
  if (std::isnan(f)) return 0;
  if (f <= static_cast<float>(std::numeric_limits<I>::lowest())) return std::numeric_limits<I>::lowest();
  if (f >= static_cast<float>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(f);
}

std::string Signed(int64_t v) { return std::to_string(v); }
}  // namespace

InfiniteFloat::InfiniteFloat(float value, int64_t index) {
  // Truncating division: the exponent's remainder (sign included) goes into the mantissa.
  value_ = value * Pow10(index % 3);
  // With index 7, a value of 2 enters Shorten as 20 at 6; with index -4 it enters as 0.2 at -3 and
  // comes back as 2 at -4.
  index_ = (index / 3) * 3;
  Shorten(value_, index_);
}

InfiniteFloat InfiniteFloat::CreateInstance(float value, int64_t index) {
  Shorten(value, index);
  return InfiniteFloat(Raw{}, value, index);
}

InfiniteFloat InfiniteFloat::FromUnsigned(uint64_t value) {
  int64_t index = 0;
  // Drops low digits before the cast: 12345678901 becomes 12345678 at 3. At least 1000000 is left
  // after a division, about as many digits as a float holds.
  while (value > 1000000000ull) {
    value /= 1000;
    index += 3;
  }
  return CreateInstance(static_cast<float>(value), index);
}

// Brings a plain number to this exponent, so 5000 against exponent 3 is 5. Zero is handled apart
// because with an exponent far below zero the power is infinite, and 0 times infinity is NaN.
float InfiniteFloat::Scaled(float f) const { return f == 0.0f ? 0.0f : f * Pow10(Neg(index_)); }

InfiniteFloat operator+(const InfiniteFloat& a, const InfiniteFloat& b) {
  // The operand with the smaller exponent is scaled to the larger one: 2 at 3 plus 5 at 0 is 2 +
  // 0.005, or 2.005 at 3. When the exponents lie some 50 apart the smaller operand becomes 0 and
  // the sum equals the larger.
  if (b.index_ < a.index_) return InfiniteFloat::CreateInstance(a.value_ + b.value_ * Pow10(Sub(b.index_, a.index_)), a.index_);
  if (a.index_ < b.index_) return InfiniteFloat::CreateInstance(a.value_ * Pow10(Sub(a.index_, b.index_)) + b.value_, b.index_);
  return InfiniteFloat::CreateInstance(a.value_ + b.value_, a.index_);
}
InfiniteFloat operator-(const InfiniteFloat& a, const InfiniteFloat& b) {
  if (b.index_ < a.index_) return InfiniteFloat::CreateInstance(a.value_ - b.value_ * Pow10(Sub(b.index_, a.index_)), a.index_);
  if (a.index_ < b.index_) return InfiniteFloat::CreateInstance(a.value_ * Pow10(Sub(a.index_, b.index_)) - b.value_, b.index_);
  return InfiniteFloat::CreateInstance(a.value_ - b.value_, a.index_);
}
InfiniteFloat operator*(const InfiniteFloat& a, const InfiniteFloat& b) {
  // The product may leave the normal form, and CreateInstance restores it: 20 at 3 times 50 at 6
  // is 1000 at 9, stored as 1 at 12.
  return InfiniteFloat::CreateInstance(a.value_ * b.value_, Add(a.index_, b.index_));
}
InfiniteFloat operator/(const InfiniteFloat& a, const InfiniteFloat& b) {
  return InfiniteFloat::CreateInstance(a.value_ / b.value_, Sub(a.index_, b.index_));
}
InfiniteFloat operator+(const InfiniteFloat& a, float f) { return InfiniteFloat::CreateInstance(a.value_ + a.Scaled(f), a.index_); }
InfiniteFloat operator+(float f, const InfiniteFloat& a) { return a + f; }
InfiniteFloat operator-(const InfiniteFloat& a, float f) { return InfiniteFloat::CreateInstance(a.value_ - a.Scaled(f), a.index_); }
InfiniteFloat operator-(float f, const InfiniteFloat& a) { return InfiniteFloat::CreateInstance(a.Scaled(f) - a.value_, a.index_); }
InfiniteFloat operator*(const InfiniteFloat& a, float f) { return InfiniteFloat::CreateInstance(a.value_ * f, a.index_); }
InfiniteFloat operator*(float f, const InfiniteFloat& a) { return a * f; }
InfiniteFloat operator/(const InfiniteFloat& a, float f) { return InfiniteFloat::CreateInstance(a.value_ / f, a.index_); }
// The divisor's exponent changes sign: 1 divided by 4 at 6 is 0.25 at -6, stored as 2.5 at -7.
InfiniteFloat operator/(float f, const InfiniteFloat& a) { return InfiniteFloat::CreateInstance(f / a.value_, Neg(a.index_)); }

InfiniteFloat operator*(const InfiniteFloat& a, double d) {
  double m;
  int64_t k;
  ShortenDouble(d, m, k);
  return InfiniteFloat::CreateInstance(a.value_ * static_cast<float>(m), Add(a.index_, k));
}
InfiniteFloat operator*(double d, const InfiniteFloat& a) { return a * d; }
InfiniteFloat operator/(const InfiniteFloat& a, double d) {
  double m;
  int64_t k;
  ShortenDouble(d, m, k);
  return InfiniteFloat::CreateInstance(a.value_ / static_cast<float>(m), Sub(a.index_, k));
}
InfiniteFloat operator/(double d, const InfiniteFloat& a) {
  double m;
  int64_t k;
  ShortenDouble(d, m, k);
  return InfiniteFloat::CreateInstance(static_cast<float>(m) / a.value_, Sub(k, a.index_));
}

// Multiplies |p| - 1 times, so the cost grows with p, and takes the reciprocal for a negative p: 2
// to the -3 is 1 / 8. Anything to the power 0 is One, zero included.
InfiniteFloat InfiniteFloat::Pow(int p) const {
  if (p == 0) return One;
  // In 64 bits: the most negative int has no positive twin.
  const int64_t n = p < 0 ? -static_cast<int64_t>(p) : p;
  InfiniteFloat r = *this;
  for (int64_t i = 1; i < n; ++i) r = r * *this;
  return p > 0 ? r : 1.0f / r;
}

// Uses x^p = e^(p ln x), so the base must be positive and the errors of both series enter the
// result.
InfiniteFloat InfiniteFloat::Pow(float p) const { return (Log() * p).Exp(); }

InfiniteFloat InfiniteFloat::Log() const {
  // ln(1 + x) by its series, after halving or doubling the number into
  // [0.75, 1.5] so that |x| <= 0.5 and 49 terms are exact to the float.
  // (Halving only down to 2 leaves x up to 1, where 49 terms miss ln 2 by
  // 1.5%, and small numbers were left far from 1.)
  if (value_ <= 0.0f) {
    // Meaningless, as for any logarithm here; but it must not loop.
    const InfiniteFloat x = *this - 1.0f;
    InfiniteFloat s = x;
    for (int i = 2; i <= 49; ++i) s = (i % 2 == 1) ? s + x.Pow(i) / static_cast<float>(i) : s - x.Pow(i) / static_cast<float>(i);
    return s;
  }
  // Beyond the float range the halvings would run for ever (3.3 per exponent
  // unit): the power of ten is taken out as index * ln 10.
  if (index_ > 300 || index_ < -300)
    return CreateInstance(value_, 0).Log() + static_cast<float>(index_) * 2.3025851f;
  // 10 is halved to 5, 2.5 and 1.25 with count 3, and ln 1.25 + 3 ln 2 = 0.2231 + 2.0794 gives ln
  // 10. Halving something above 1.5 leaves more than 0.75, so at most one of the two loops runs.
  InfiniteFloat a = *this;
  int count = 0;
  while (a > 1.5f) {
    a = a / 2.0f;
    ++count;
  }
  while (a < 0.75f) {
    a = a * 2.0f;
    --count;
  }
  const InfiniteFloat x = a - 1.0f;
  InfiniteFloat s = x;
  for (int i = 2; i <= 49; ++i) {
    const InfiniteFloat term = x.Pow(i) / static_cast<float>(i);
    s = (i % 2 == 1) ? s + term : s - term;
  }
  // Puts back ln 2 for each halving; after doublings count is negative and the same line
  // subtracts.
  return s + static_cast<float>(count) * 0.6931472f;
}

// Sums 1 + x + x^2/2! and so on up to x^50/50!, with terms that shrink once i exceeds |x|. Powers
// and factorials are InfiniteFloat too, since 50! is about 3e64 and would overflow a float.
InfiniteFloat InfiniteFloat::Exp() const {
  InfiniteFloat r = 1.0f + *this;
  for (int i = 2; i <= 50; ++i) r = r + Pow(i) / Factorial(static_cast<unsigned int>(i));
  return r;
}

InfiniteFloat InfiniteFloat::Sqrt() const {
  if (value_ < 0.0f) return Zero;
  // An even exponent halves exactly, so 4 at 6 gives 2 at 3. An odd one leaves a factor of 10,
  // whose root is 3.1622777: 4 at 9 gives 2 * 3.1622777 at 4, about 63245.
  if (index_ % 2 == 0) return CreateInstance(std::sqrt(value_), index_ / 2);
  // >> on a negative exponent rounds toward minus infinity: -3 gives -2.
  return CreateInstance(std::sqrt(value_), 0) * CreateInstance(3.1622777f, index_ >> 1);
}

InfiniteFloat InfiniteFloat::Factorial(unsigned int n) {
  // n * (n - 1)!, unrolled from the inside so a large n cannot exhaust the stack.
  InfiniteFloat r = One;
  for (unsigned int k = 1; k <= n; ++k) r = static_cast<double>(k) * r;
  return r;
}

// Rounds toward minus infinity, so -2.5 gives -3 and 12.3456 at 3 gives 12345. From exponent 6 up
// the number is returned as it is.
InfiniteFloat InfiniteFloat::Floor() const {
  if (index_ > 5) return *this;
  return InfiniteFloat(std::floor(value_ * Pow10(index_)), 0);
}

// Clamps to the int range: 5 at 9 gives 2147483647.
int InfiniteFloat::FloorToInt() const {
  const InfiniteFloat f = Floor();
  return SaturatingCast<int32_t>(f.value_ * Pow10(f.index_));
}

// Infinite above the float range and 0 far below it. Zero has exponent 0, so it never meets an
// infinite power.
float InfiniteFloat::ToFloat() const { return value_ * Pow10(index_); }

uint64_t InfiniteFloat::ToULong() const {
  if (index_ < 7) {
    const float product = value_ * Pow10(index_);
    // Goes through the signed type so that a negative number wraps as in two's complement: -1
    // gives 2^64 - 1.
    if (product < 0.0f) return static_cast<uint64_t>(SaturatingCast<int64_t>(product));
    return SaturatingCast<uint64_t>(product);
  }
  // Takes six decimals of the mantissa into the integer and does the other powers of ten there:
  // 1.5 at 9 is 1500000, then three steps make 1500000000. The multiplication wraps past 2^64.
  uint64_t r = SaturatingCast<uint64_t>(value_ * 1e6f);
  // Each step multiplies by 2 * 5; after 64 of them every bit has left the word.
  const int64_t steps = index_ - 6;
  if (steps >= 64) return 0;
  for (int64_t i = 0; i < steps; ++i) r *= 10;
  return r;
}

std::string InfiniteFloat::SuffixText(const std::vector<std::string>& table, bool integerMode, unsigned int decimalCount,
                                      int minIndex) const {
  const int decimals = static_cast<int>(decimalCount);
  float mantissa;
  // The decimal exponent of the leading digit: 345 at 3 gives 3 + 2 = 5. With minIndex 6 the
  // number is written out as 345000, with minIndex 3 it takes the K suffix.
  const int64_t e = Add(index_, Digits(value_, mantissa));
  if (e < minIndex) {
    if (index_ < 0) {
      if (integerMode) return "0";
      return NumberFormat::Fixed(FloatExtentions::Floor(value_, 2), 2) + "e" + Signed(index_);
    }
    const float n = value_ * Pow10(index_);
    if (integerMode) return NumberFormat::Grouped(FloatExtentions::Floor(n, 1), 0);
    return NumberFormat::Grouped(FloatExtentions::Floor(n, decimalCount), decimals);
  }
  // A negative exponent has no suffix (reached only with a negative minIndex).
  if (index_ >= 0 && static_cast<uint64_t>(index_ / 3) < table.size())
    return NumberFormat::Grouped(FloatExtentions::Floor(value_, decimalCount), decimals) + table[index_ / 3];
  // Past the last suffix the leading digit's exponent is used: 12 at 18 is beyond the six entries
  // of unit and reads as 1.2 with e19.
  return NumberFormat::Grouped(FloatExtentions::Floor(mantissa, decimalCount), decimals) + "e" + Signed(e);
}

std::string InfiniteFloat::NumeralText(int zeroGroupDecimals, const std::vector<std::string>& table,
                                       const std::string& lastUnit, bool integerMode) const {
  if (index_ == 0) return NumberFormat::Fixed(FloatExtentions::Floor(value_, 1), zeroGroupDecimals);
  if (index_ < 0) {
    if (integerMode) return NumberFormat::Fixed(0.0, zeroGroupDecimals);
    return NumberFormat::Fixed(FloatExtentions::Floor(value_, 1), 1) + lastUnit + "+" + Signed(index_);
  }
  float mantissa;
  const int64_t e = Add(index_, Digits(value_, mantissa));
  // For 25 at 6 the mantissa is 2.5 and e is 7, so group is 1 and p is 3: 2.5 * 10^3 gives 2500.0
  // before 万.
  const int64_t group = e / 4;
  const int64_t p = e % 4;
  if (static_cast<uint64_t>(group) >= table.size())
    // 51 = 4 * 13 - 1, from the default table's length.
    return NumberFormat::Fixed(FloatExtentions::Floor(mantissa, 2), 2) + lastUnit + "+" + Signed(Sub(e, 51));
  const float g = std::floor(mantissa * Pow10(p) * 10.0f) * 0.1f;
  // Group 0 here means 1000 to 9999, written without a unit.
  if (group >= 1) return NumberFormat::Fixed(g, 1) + table[group];
  return NumberFormat::Fixed(g, zeroGroupDecimals);
}

std::string InfiniteFloat::ToString(unsigned int decimalCount, int minIndex) const {
  return SuffixText(unit, false, decimalCount, minIndex);
}
// Fixed at one decimal, with suffixes from 1000 up.
std::string InfiniteFloat::ToString(const std::vector<std::string>& unitTable) const {
  return SuffixText(unitTable, false, 1, 3);
}
// Integer mode matters only below minIndex; a number with a suffix still gets decimalCount
// decimals.
std::string InfiniteFloat::ToStringInt(unsigned int decimalCount, int minIndex) const {
  return SuffixText(unit, true, decimalCount, minIndex);
}
std::string InfiniteFloat::ToChineseNumerals() const { return NumeralText(1, unitC, "極", false); }
// The 0 removes decimals only from numbers without a unit; 25 million still reads 2500.0万.
std::string InfiniteFloat::ToChineseNumeralsInt() const { return NumeralText(0, unitC, "極", true); }
std::string InfiniteFloat::ToChineseNumerals(const std::vector<std::string>& unitTable, const std::string& lastUnit) const {
  return NumeralText(1, unitTable, lastUnit, false);
}
std::string InfiniteFloat::ToChineseNumeralsInt(const std::vector<std::string>& unitTable,
                                                const std::string& lastUnit) const {
  return NumeralText(0, unitTable, lastUnit, true);
}
