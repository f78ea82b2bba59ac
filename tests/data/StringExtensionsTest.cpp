/*
 * Pins down the string helpers case by case: comparing and spotting versions, parsing numbers and
 * lists, compressing to text, reading colours, looking up layers and testing for characters
 * outside Shift_JIS. The tests call static functions on literal input and share no fixture, so
 * their order does not matter. Much of the input sits on an edge, such as empty text, a missing
 * part or a value at the limit of int.
 */
#include "game/data/StringExtensions.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/LayerMask.h"

// The result is a difference and not just a sign: "1.2" against "1.10" compares 2 with 10 as
// numbers and gives -8. When one version runs out of parts it counts as the smaller, even if the
// extra part is zero, so "1.0" against "1.0.0" is -1.
TEST(StringExtensions, CompareVersionSigns) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"1.0.3", "1.0.3", 0},  {"1.0.4", "1.0.3", 1}, {"1.0", "1.0.1", -1}, {"1.0.1", "1.0", 1},
      {"1.2", "1.10", -8},    {"1.0", "1.0.0", -1},  {"2", "10", -8},      {"0.1.0", "0.1.0", 0},
      {"01.0", "1.0", 0},  // texts differ, parts are equal
  };
  for (const Case& c : cases) EXPECT_EQ(StringExtensions::CompareVersion(c.a, c.b), c.expected) << c.a << " " << c.b;
}

// The true difference, 2147483647 + 2147483648 = 4294967295, does not fit an int. The result is
// held at the limit, because a wrapped difference would be -1 and reverse the order.
TEST(StringExtensions, CompareVersionKeepsTheSignWhenPartsAreFarApart) {
  EXPECT_EQ(StringExtensions::CompareVersion("2147483647", "-2147483648"), INT_MAX);
  EXPECT_EQ(StringExtensions::CompareVersion("-2147483648", "2147483647"), INT_MIN);
}

TEST(StringExtensions, CompareVersionRaisesOnPartsThatAreNotNumbers) {
  // The bad part is in turn a letter, an empty part between two dots, an empty text and a number
  // too large for 32 bits. In the last pair the first parts are equal, so the comparison has to
  // reach the second.
  for (auto [a, b] : {std::pair{"1.x", "1.0"}, {"1..2", "1.0.2"}, {"", "1"}, {"1.0", "1.99999999999"}})
    EXPECT_ANY_THROW(StringExtensions::CompareVersion(a, b)) << a << " " << b;
}

TEST(StringExtensions, IsVersionSearchesAnywhere) {
  // A match inside longer text is enough, so true does not promise that the whole text is a
  // version.
  EXPECT_TRUE(StringExtensions::IsVersion("v1.2.3-beta"));
  EXPECT_TRUE(StringExtensions::IsVersion("10.20.30"));
  EXPECT_FALSE(StringExtensions::IsVersion("1.2"));
  EXPECT_FALSE(StringExtensions::IsVersion("1.2.x"));
  EXPECT_FALSE(StringExtensions::IsVersion(""));
}

TEST(StringExtensions, ToIntListOfTextEmptyTextAndNoText) {
  EXPECT_EQ(StringExtensions::ToIntList(std::string("3,1,2")), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(StringExtensions::ToIntList(std::string(" -4 ,+5")), (std::vector<int>{-4, 5}));
  EXPECT_TRUE(StringExtensions::ToIntList(std::nullopt).empty());
  // An empty text is one empty part, which is not a number, so it raises. A caller that means "no
  // list" has to pass nullopt. The trailing comma in "1," fails for the same reason.
  EXPECT_THROW(StringExtensions::ToIntList(std::string("")), std::invalid_argument);
  EXPECT_THROW(StringExtensions::ToIntList(std::string("1,,2")), std::invalid_argument);
  EXPECT_THROW(StringExtensions::ToIntList(std::string("1,")), std::invalid_argument);
}

TEST(StringExtensions, ToIntParsesDecimal32Bit) {
  EXPECT_EQ(StringExtensions::ToInt("42"), 42);
  EXPECT_EQ(StringExtensions::ToInt("  -2147483648 "), INT_MIN);
  EXPECT_EQ(StringExtensions::ToInt("+7"), 7);
  // One past INT_MAX is well formed but too large, so it raises a different exception from the
  // malformed texts below.
  EXPECT_THROW(StringExtensions::ToInt("2147483648"), std::out_of_range);
  for (const char* bad : {"", " ", "0x10", "1.5", "+-1", "12a", "- 1"})
    EXPECT_THROW(StringExtensions::ToInt(bad), std::invalid_argument) << bad;
}

TEST(StringExtensions, CompressionRoundTripsAndBreaksLinesAt76) {
  std::string big;
  // Varied numbers (0, 919, 838, ...) keep the text from shrinking to a single line when packed.
  for (int i = 0; i < 400; ++i) big += std::to_string(i * 7919 % 1000) + ",";
  for (const std::string& s : {std::string(), std::string("a"), std::string("\xe3\x81\x82\xf0\x9f\x98\x80"), big}) {
    const std::string packed = StringExtensions::Compression(s);
    EXPECT_EQ(StringExtensions::DeCompression(packed), s);
    // Every line but the last is exactly 76 characters, joined by CR LF.
    size_t start = 0;
    // Measures from the start of a line to its CR LF, then skips those two characters. Text
    // without a break never enters the loop and meets just the check on the last line.
    for (size_t at = packed.find("\r\n"); at != std::string::npos; at = packed.find("\r\n", start)) {
      EXPECT_EQ(at - start, 76u);
      start = at + 2;
    }
    EXPECT_LE(packed.size() - start, 76u);
  }
  // Proves that the loop above had a full line to measure; without a break its check would pass on
  // nothing.
  EXPECT_NE(StringExtensions::Compression(big).find("\r\n"), std::string::npos);
  EXPECT_ANY_THROW(StringExtensions::DeCompression("not*base64"));
}

TEST(StringExtensions, ToColorParsesHtmlFormsElseMagenta) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Short forms double their digits, so the final 8 of "#0F08" is 0x88 = 136. Text that cannot be
  // read gives magenta instead of an exception, and that includes hex digits without the leading
  // #.
  const Case cases[] = {
      {"#FF0000", Color(1, 0, 0, 1)},
      {"#00ff0080", Color::FromBytes(0, 255, 0, 128)},
      {"#F00", Color(1, 0, 0, 1)},
      {"#0F08", Color::FromBytes(0, 255, 0, 136)},
      {"red", Color(1, 0, 0, 1)},
      {"Lime", Color(0, 1, 0, 1)},
      {"#12345", Color(1, 0, 1, 1)},
      {"FF0000", Color(1, 0, 1, 1)},
      {"#GG0000", Color(1, 0, 1, 1)},
      {"", Color(1, 0, 1, 1)},
      {"nocolour", Color(1, 0, 1, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(StringExtensions::ToColor(c.text), c.expected) << c.text;
}

TEST(StringExtensions, LayersAndMasks) {
  EXPECT_EQ(StringExtensions::ToLayer("Default"), 0);
  EXPECT_EQ(StringExtensions::ToLayer("no such layer"), -1);
  EXPECT_EQ(StringExtensions::ToLayerMask("Default"), 1);
  EXPECT_EQ(StringExtensions::ToLayerMask("UI"), 1 << LayerMask::NameToLayer("UI"));
  // An unknown name does not give an empty mask. Its layer is -1, and bit 31 is what a shift by -1
  // taken modulo 32 yields.
  EXPECT_EQ(static_cast<unsigned>(StringExtensions::ToLayerMask("no such layer")), 1u << 31);
  EXPECT_EQ(StringExtensions::ToLayerMask(std::vector<std::string>{"Default", "UI"}),
            1 | (1 << LayerMask::NameToLayer("UI")));
  EXPECT_EQ(StringExtensions::ToLayerMask(std::vector<std::string>{}), 0);
}

// One name below is written as two adjacent literals because the C of "Cats" is a hex digit and
// would be read as part of the escape before it.
TEST(StringExtensions, CheckPictographFindsWhatShiftJisCannotHold) {
  EXPECT_FALSE(StringExtensions::CheckPictograph("Tabby \xe3\x81\x9f\xe3\x81\xbe"));
  EXPECT_TRUE(StringExtensions::CheckPictograph("Tabby \xf0\x9f\x90\xb1"));
  // Everyday names that the platform's Shift_JIS holds are not pictographs.
  for (const char* name : {"a\\b", "a~b", "No.\xe2\x91\xa0", "\xe3\x88\xb1" "Cats", "\xef\xbd\x9e\xef\xbc\x8d"})
    EXPECT_FALSE(StringExtensions::CheckPictograph(name)) << name;
  // This character takes three bytes in UTF-8, as do some of the accepted ones, so sequence length
  // alone cannot decide.
  EXPECT_TRUE(StringExtensions::CheckPictograph("a~b \xe2\x98\x83")) << "a snowman still is";
}
