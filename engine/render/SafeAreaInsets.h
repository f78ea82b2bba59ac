#pragma once
#include <optional>
#include <string>
#include <string_view>

// Safe-area insets from the screen's edges, in pixels.
struct SafeAreaInsets {
  float left = 0, right = 0, top = 0, bottom = 0;

  // "left,right,top,bottom": four finite numbers, none negative (spaces
  // around each allowed). Null with error set otherwise.
  static std::optional<SafeAreaInsets> Parse(std::string_view text, std::string& error);
  // Empty when the insets are finite, not negative and leave some of a
  // width x height screen uncovered; else the reason.
  std::string Check(int width, int height) const;
};
