/*
 * Turns numbers into decimal text, with optional comma grouping. Doubles pass through Format,
 * which prints the magnitude in full, rounds the digit string by hand and puts the sign back last;
 * integers go straight to GroupDigits. GroupDigits counts characters, so it must get bare digits
 * without sign or fraction.
 */
#include "game/toolkit/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
std::string GroupDigits(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Format(double value, int decimals, bool grouped) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  const bool negative = std::signbit(value);
  // Every double has a finite decimal expansion; 1100 places hold all of it,
  // so the rounding below sees the exact value.
  std::vector<char> buf(1500);
  std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(value));
  std::string s(buf.data());
  const size_t point = s.find('.');
  std::string whole = s.substr(0, point);
  std::string frac = s.substr(point + 1);
  // One digit decides, since the expansion is exact: 2.675 is stored slightly below that, so two
  // places give 2.67.
  const bool roundUp = static_cast<int>(frac.size()) > decimals && frac[decimals] >= '5';
  frac.resize(decimals);
  if (roundUp) {
    std::string all = whole + frac;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[i] == '9') all[i--] = '0';
    // The carry ran off the front: 9.996 to two places goes 999, 000, 1000, split below into 10
    // and 00.
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      ++all[i];
    whole = all.substr(0, all.size() - decimals);
    frac = all.substr(all.size() - decimals);
  }
  bool allZero = true;
  for (char c : whole + frac)
    if (c != '0') allZero = false;
  // No minus sign once all the digits left are zero: -0.004 to two places gives 0.00.
  std::string out = negative && !allZero ? "-" : "";
  out += grouped ? GroupDigits(whole) : whole;
  if (decimals > 0) out += '.' + frac;
  return out;
}
}  // namespace

std::string NumberFormat::Fixed(double value, int decimals) { return Format(value, decimals, false); }
std::string NumberFormat::Grouped(double value, int decimals) { return Format(value, decimals, true); }

std::string NumberFormat::Grouped(uint64_t value) { return GroupDigits(std::to_string(value)); }

std::string NumberFormat::Grouped(int64_t value) {
  if (value >= 0) return Grouped(static_cast<uint64_t>(value));
  // Negated in unsigned arithmetic: the most negative value has no positive twin.
  return "-" + Grouped(0 - static_cast<uint64_t>(value));
}
