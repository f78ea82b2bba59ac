/*
 * Lets a test compare two colours by red, green and blue, each within a tolerance, and puts both
 * colours in the failure message; alpha is not compared.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/render/Color32.h"

// Colour comparison with a small tolerance for blending and rounding.
inline ::testing::AssertionResult Near(Color32 got, Color32 want, int tol = 3) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << ") want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}
