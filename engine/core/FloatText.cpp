#include "engine/core/FloatText.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

std::string PortableFloatText::Shortest(float value) {
  // The fewest significant digits that read back as the same float; nine
  // always do.
  char buf[48];
  for (int digits = 1;; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (digits >= 9 || std::strtof(buf, nullptr) == value) return buf;
  }
}

bool PortableFloatText::Parse(std::string_view text, double& out) {
  if (text.empty()) return false;
  // strtod takes more than from_chars does: refuse what from_chars refuses.
  const char first = text.front();
  if (first == '+' || first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\f' ||
      first == '\v')
    return false;
  for (char c : text)
    if (c == 'x' || c == 'X' || c == 'p' || c == 'P' || c == '\0') return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  // from_chars reports values out of range as errors and leaves out alone.
  if (errno == ERANGE && (std::isinf(v) || v == 0.0)) return false;
  out = v;
  return true;
}

std::string ShortestFloatText(float value) {
#if defined(__cpp_lib_to_chars)
  char buf[48];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
#else
  return PortableFloatText::Shortest(value);
#endif
}

bool ParseDouble(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
  if (text.empty()) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
#else
  return PortableFloatText::Parse(text, out);
#endif
}
