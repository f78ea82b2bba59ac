/*
 * Checks strict UTF-8 validation, with one sample for each kind of malformed sequence.
 */
#include "engine/platform/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, StrictCheck) {
  // std::string rather than a C string, because the last sample has a zero byte inside and needs
  // its length.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain", true},
      {"\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80", true},
      {"\xc0\xaf", false},          // overlong
      {"\xe0\x80\xaf", false},      // overlong
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      {"\xe3\x81", false},          // cut short
      {"\x80", false},              // stray continuation
      {std::string("a\0b", 3), true},
  };
  for (const auto& [s, ok] : cases) EXPECT_EQ(IsValidUtf8(s), ok);
}
