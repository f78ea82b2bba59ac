/*
 * Turns integers into random picks, single digits and display texts. The texts are built from
 * decimal digits, with comma grouping left to NumberFormat, which ToMetricPrefix then cuts down to
 * a short form. The weighted pick works on a generator passed in or on one made for the call.
 */
#include "game/toolkit/IntExtensions.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "game/toolkit/NumberFormat.h"
#include "game/toolkit/PlatformRandom.h"

// Range yields 0 or 1 here, which the arithmetic maps to -1 or +1.
int IntExtensions::RandomPlusMinus() { return PlatformRandom::Range(0, 2) * 2 - 1; }

int IntExtensions::RandomChooseRatio(Random& random, std::span<const int> ratios) {
  int64_t sum = 0;
  for (int r : ratios) {
    if (r < 0) throw std::invalid_argument("RandomChooseRatio: ratios must not be negative");
    sum += r;
    // The draw below passes sum + 1 as an int, so sum itself must stay under the int maximum.
    if (sum >= std::numeric_limits<int>::max())
      throw std::overflow_error("RandomChooseRatio: the ratios sum to more than an int holds");
  }
  int a = random.Next(1, static_cast<int>(sum) + 1);
  // Walks the ratios, taking each one off the draw. For {2, 0, 3}, draws 1 and 2 give index 0 and
  // draws 3 to 5 give index 2; a ratio of 0 cannot win because a stays at least 1.
  for (size_t i = 0; i < ratios.size(); ++i) {
    if (ratios[i] >= a) return static_cast<int>(i);
    a -= ratios[i];
  }
  return -1;
}

int IntExtensions::RandomChooseRatio(std::span<const int> ratios) {
  Random random;
  return RandomChooseRatio(random, ratios);
}

int IntExtensions::PickUp(int64_t value, int i) {
  if (i <= 0) return 0;
  // 10^18 is the largest power of ten an int64 holds; any higher place is 0.
  if (i > 19) return 0;
  int64_t v = value;
  // Drops i - 1 digits from the right: 4725 with i = 3 becomes 47, whose remainder is 7.
  for (int k = 1; k < i; ++k) v /= 10;
  return static_cast<int>(v % 10);
}

std::string IntExtensions::ToStringWithDigitCommas(int64_t value) { return NumberFormat::Grouped(value); }

std::string IntExtensions::ToTimeString(int64_t value) {
  auto d2 = [](int64_t v) {
    std::string digits = std::to_string(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
  };
  // Minutes are not carried into hours: 125 gives "02:05" and 3600 gives "60:00".
  return d2(value / 60) + ":" + d2(value % 60);
}

std::string IntExtensions::ToChineseNumerals(int64_t number) {
  if (number < 0) return std::to_string(number);
  if (number == 0) return "〇";
  static const std::array<const char*, 10> digits = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const std::array<const char*, 4> places = {"", "十", "百", "千"};
  static const std::array<const char*, 5> groups = {"", "万", "億", "兆", "京"};
  std::string text;
  int64_t rest = number;
  // Digits are taken from the right and put in front of the text. An int64 has at most 19 digits,
  // so pos / 4 stays within groups.
  for (int pos = 0; rest > 0; ++pos, rest /= 10) {
    const int digit = static_cast<int>(rest % 10);
    const int place = pos % 4;
    if (place == 0) {
      // The group name goes in before its units digit so that it ends up behind it. A group of
      // four zeros gets no name, as in 一億 for 100000000.
      if (rest % 10000 != 0) text.insert(0, groups[pos / 4]);
      if (digit != 0) text.insert(0, digits[digit]);
    } else if (digit == 1) {
      // A one before 十, 百 or 千 is left unwritten, so 10 is 十 and 110 is 百十.
      text.insert(0, places[place]);
    } else if (digit != 0) {
      text.insert(0, std::string(digits[digit]) + places[place]);
    }
  }
  return text;
}

std::string IntExtensions::ToMetricPrefix(uint64_t value, int /*decimalPoint*/) {
  static const std::array<const char*, 9> prefixes = {"", "k", "M", "G", "T", "P", "E", "Z", "Y"};
  const std::string text = NumberFormat::Grouped(value);
  if (text.size() < 4) return text;
  const size_t comma = text.find(',');
  size_t commas = 0;
  for (char c : text)
    if (c == ',') ++commas;
  if (commas >= prefixes.size()) commas = prefixes.size() - 1;
  // The digit after the first comma is cut, not rounded: 1999 is grouped as "1,999" and gives
  // "1.9k".
  return text.substr(0, comma) + "." + text.substr(comma + 1, 1) + prefixes[commas];
}
