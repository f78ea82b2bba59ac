#include "engine/platform/ShiftJis.h"

#include <gtest/gtest.h>

TEST(ShiftJis, RoundTripTellsRepresentableTexts) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"abc 123", true},
      {"\xe3\x81\x82\xe3\x81\x84\xe6\xbc\xa2\xe5\xad\x97", true},  // hiragana and kanji
      {"\xef\xbd\xb1", true},                                      // half-width katakana
      {"\xf0\x9f\x98\x80", false},                                 // an emoji
      {"ok \xe2\x98\x83", false},                                  // snowman
      {"\xc3\xa9", false},                                         // e acute: not in the set
      {"\xff\xfe", false},                                         // not UTF-8 at all
      // The platform's Shift_JIS keeps ASCII whole and has the extensions.
      {"a\\b", true},
      {"a~b", true},
      {"\xe2\x91\xa0", true},  // circled digit one
      {"\xe3\x88\xb1", true},  // parenthesised "stock company"
      {"\xef\xbd\x9e", true},  // full-width tilde
      {"\xef\xbc\x8d", true},  // full-width hyphen-minus
      {"\xe2\x85\xb0", true},  // small roman numeral one
  };
  for (auto [text, ok] : cases) EXPECT_EQ(ShiftJis::RoundTrips(text), ok) << text;
}

TEST(ShiftJis, EncodesKnownBytesAndReplacesTheRest) {
  EXPECT_EQ(ShiftJis::Encode("\xe3\x81\x82"), "\x82\xa0");
  EXPECT_EQ(ShiftJis::Encode("a\xf0\x9f\x98\x80" "b"), "a?b");
  EXPECT_EQ(ShiftJis::Decode("\x82\xa0"), "\xe3\x81\x82");
  EXPECT_EQ(ShiftJis::Encode("a\\~"), "a\\~") << "ASCII stays one byte each";
  EXPECT_EQ(ShiftJis::Encode("\xe2\x91\xa0"), "\x87\x40");
}
