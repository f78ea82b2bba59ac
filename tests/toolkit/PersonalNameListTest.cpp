/*
 * Checks the name table, the random draws from it and the parser behind such tables. The drawn
 * names are looked up in the counts taken from the full list.
 */
#include "game/toolkit/PersonalNameList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/toolkit/PlatformRandom.h"

TEST(PersonalNameListTest, TheContentTableHasTwoThousandNamesAndAFewTwice) {
  Engine engine;
  const auto& names = PersonalNameList::USNameList();
  ASSERT_EQ(names.size(), 2000u);
  std::map<std::string, int> counts;
  for (const auto& n : names) {
    ++counts[n];
    // isupper is undefined for a negative char, hence the cast. An empty name yields the
    // terminating null and fails the check.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(n[0]))) << n;
  }
  int twice = 0;
  for (const auto& [n, c] : counts) {
    EXPECT_LE(c, 2) << n;
    if (c == 2) ++twice;
  }
  EXPECT_GT(twice, 0);
  EXPECT_LT(twice, 50);
  // The same list object every time: built once.
  EXPECT_EQ(&PersonalNameList::USNameList(), &names);

  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) {
    const std::string& n = PersonalNameList::RandomName();
    EXPECT_TRUE(counts.count(n)) << n;
    drawn.insert(n);
  }
  // 200 draws hold about 200 * 199 / 2 pairs, each equal with a chance near 1 in 2,000: some 10
  // repeats, so about 190 distinct names are expected.
  EXPECT_GT(drawn.size(), 150u);  // uniform over 2,000: few repeats in 200
}

TEST(PersonalNameListTest, DamagedTablesAreRejectedWithTheirAddress) {
  for (const char* bad : {"", "[]", "{\"names\": 3}", "{\"names\": []}", "{\"names\": [\"Ann\", 4]}",
                          "{\"names\": [\"\"]}"}) {
    try {
      PersonalNameList::Parse(bad);
      // Reached only if Parse didn't throw; the failure is non-fatal, so the remaining texts are
      // still tried.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Names/PersonalNameList"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(PersonalNameList::Parse("{\"names\": [\"Ann\", \"Bo\"]}"), (std::vector<std::string>{"Ann", "Bo"}));
}
