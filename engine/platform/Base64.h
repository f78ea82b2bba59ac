#pragma once
#include <string>
#include <string_view>

// Standard Base64 (RFC 4648 alphabet, "=" padding).
class Base64 {
 public:
  // lineBreaks: CR LF after every 76 output characters (none at the end).
  static std::string Encode(std::string_view bytes, bool lineBreaks = false);
  // White space (space, tab, CR, LF) is ignored anywhere. Throws
  // std::invalid_argument for any other character, misplaced padding or a
  // length that is not a multiple of 4.
  static std::string Decode(std::string_view text);
};
