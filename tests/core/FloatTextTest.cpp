/*
 * Compares the portable float formatter and parser with std::to_chars and std::from_chars. One
 * test turns random bit patterns into text and back; the other checks that both parsers accept and
 * refuse the same texts.
 */
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>

// The portable forms serve the browser build; here they are held to the
// standard library's charconv, which the desktop build uses.
TEST(FloatText, PortableShortestReadsBackAndIsNoLongerThanCharconv) {
  // The fixed seed repeats the same patterns on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_int_distribution<uint32_t> bits;
  int checked = 0;
  for (int i = 0; i < 50000; ++i) {
    const uint32_t b = bits(rng);
    float f;
    std::memcpy(&f, &b, sizeof f);
    // One pattern in 256 is an infinity or NaN, so about 195 of the 50000 are skipped, well within
    // the floor of 45000 below.
    if (!std::isfinite(f)) continue;
    const std::string portable = PortableFloatText::Shortest(f);
    ASSERT_EQ(std::strtof(portable.c_str(), nullptr), f) << portable;
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    const std::string std_text(buf, r.ptr);
    // Same value, and as few significant digits.
    auto digits = [](const std::string& s) {
      int n = 0;
      // Exponent digits are cut off, so "1e-3" counts one; without an exponent the whole text is
      // counted.
      for (char c : s.substr(0, s.find_first_of("eE"))) n += (c >= '0' && c <= '9');
      return n;
    };
    EXPECT_LE(digits(portable), digits(std_text)) << portable << " vs " << std_text;
    ++checked;
  }
  EXPECT_GT(checked, 45000);
  for (float f : {0.1f, 1.0f, -2.5f, 1e-3f, 123456.0f, 3.4028235e38f})
    EXPECT_EQ(std::strtof(PortableFloatText::Shortest(f).c_str(), nullptr), f);
  EXPECT_EQ(PortableFloatText::Shortest(0.1f), "0.1");
}

TEST(FloatText, PortableParseAcceptsAndRefusesWhatCharconvDoes) {
  const char* cases[] = {"0",    "1.5",   "-2",   "1e3",  "1E-3",  ".5",   "5.",   "-0.0", "inf",  "-inf",
                         "nan",  "1e308", "1e309", "-1e400", "",    " 1",   "1 ",   "+1",   "0x10", "1e",
                         "--1",  "1.2.3", "abc",   "12a",   "1e+5", "infinity", "NaN"};
  for (const char* c : cases) {
    double a = 42, b = 42;
    const std::string_view t(c);
    auto r = std::from_chars(t.data(), t.data() + t.size(), a);
    // from_chars stops at the first character it cannot use: "12a" yields 12 without an error, so
    // the end pointer must be checked too.
    const bool stdOk = r.ec == std::errc() && r.ptr == t.data() + t.size();
    const bool portableOk = PortableFloatText::Parse(t, b);
    EXPECT_EQ(portableOk, stdOk) << '"' << c << '"';
    // NaN never equals itself, so its value cannot be compared.
    if (stdOk && portableOk && !std::isnan(a)) {
      EXPECT_EQ(a, b) << c;
    }
  }
}
