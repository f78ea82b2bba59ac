/*
 * Checks encoding and decoding against fixed vectors, the optional line breaking, and the refusal
 * of malformed text. Most texts are taken both ways, so an error in either direction shows.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, StandardVectors) {
  // RFC 4648 section 10.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, coded] : cases) {
    EXPECT_EQ(Base64::Encode(plain), coded);
    EXPECT_EQ(Base64::Decode(coded), plain);
  }
  // The three bytes split into the 6-bit values 62, 63, 63, 62, which covers both '+' and '/'.
  EXPECT_EQ(Base64::Encode(std::string("\xfb\xff\xfe", 3)), "+//+");
}

TEST(Base64, LineBreaksEvery76CharactersWithCrLf) {
  const std::string bytes(120, 'a');  // 160 characters
  const std::string coded = Base64::Encode(bytes, true);
  // Breaks follow characters 76 and 152, so the second pair starts at 76 + 2 + 76 = 154; the last
  // 8 characters get none.
  ASSERT_EQ(coded.size(), 160u + 2 * 2);
  EXPECT_EQ(coded.substr(76, 2), "\r\n");
  EXPECT_EQ(coded.substr(154, 2), "\r\n");
  EXPECT_NE(coded.back(), '\n');
  EXPECT_EQ(Base64::Encode(std::string(57, 'a'), true).find('\r'), std::string::npos);  // exactly 76
  EXPECT_EQ(Base64::Decode(coded), bytes);
}

TEST(Base64, DecodeIgnoresWhiteSpaceAnywhere) { EXPECT_EQ(Base64::Decode(" Zm9v\r\nYm\tFy \n"), "foobar"); }

TEST(Base64, DecodeRejectsWhatIsNotBase64) {
  for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "====", "Zg=a", "Zg==Zg==", "Zm-v", "é123"})
    EXPECT_THROW(Base64::Decode(bad), std::invalid_argument) << bad;
}
