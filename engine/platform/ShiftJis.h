#pragma once
#include <string>
#include <string_view>

// Shift_JIS as platforms mean it (code page 932) through the C library's iconv.
class ShiftJis {
 public:
  // UTF-8 text -> Shift_JIS bytes; characters the set cannot hold become "?"
  // (as the usual replacement fallback does). Invalid UTF-8 bytes too.
  static std::string Encode(std::string_view utf8);
  // Shift_JIS bytes -> UTF-8; undecodable bytes become U+FFFD.
  static std::string Decode(std::string_view sjis);
  // Encode then Decode gives back the same text.
  static bool RoundTrips(std::string_view utf8);
};
