/*
 * Maps a bool to 1 or 0, or to 1 or -1.
 */
#pragma once

struct BoolExtensions {
  static constexpr int ToInt(bool b) { return b ? 1 : 0; }
  static constexpr int ToIntPlusMinus(bool b) { return b ? 1 : -1; }
};
