#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Composite number formats as the count-up texts take them from scene data:
// "{0}" is the number; "{0:N2}", "{0:F1}", "{0:D3}", "{0:#,0}" and "{0:0}"
// format it; "{{" and "}}" are literal braces. Any other item is kept as
// written, so a mistyped format shows up on screen instead of failing.
struct CompositeFormat {
  static std::string Format(std::string_view format, int64_t value);
  static std::string Format(std::string_view format, double value);
  // The text already made of the number (big numbers format themselves).
  static std::string Format(std::string_view format, std::string_view number);
};
