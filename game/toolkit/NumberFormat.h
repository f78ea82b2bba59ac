#pragma once
#include <cstdint>
#include <string>

// The number texts the toolkit writes: "." for decimals and "," between
// groups of thousands (the desktop build's number format). Rounding of the
// dropped digits is half away from zero, on the exact binary value.
struct NumberFormat {
  // "F<decimals>": fixed point, no grouping.
  static std::string Fixed(double value, int decimals);
  // "N<decimals>": fixed point with thousands grouping.
  static std::string Grouped(double value, int decimals);
  // "#,0" of an integer.
  static std::string Grouped(int64_t value);
  static std::string Grouped(uint64_t value);
};
