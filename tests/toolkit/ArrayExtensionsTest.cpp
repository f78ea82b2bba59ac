/*
 * Tests searches over arrays and vectors with a condition, and random choice from them. The
 * searches run on one small array with a repeated value, so that first and last matches differ.
 * Random choice is drawn from the shared generator and from one passed in, both seeded, so each
 * run sees the same numbers.
 */
#include "game/toolkit/ArrayExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using AE = ArrayExtensions;

TEST(ArrayExtensionsTest, StandardSearches) {
  const std::array<int, 6> a = {4, 7, 10, 7, 3, 12};
  auto even = [](int x) { return x % 2 == 0; };
  auto seven = [](int x) { return x == 7; };
  auto none = [](int x) { return x > 100; };
  EXPECT_TRUE(AE::Exists(a, seven));
  EXPECT_FALSE(AE::Exists(a, none));
  EXPECT_EQ(AE::Find(a, even), 4);
  // This 0 looks like a found element. Only the index searches, with their -1, tell a miss apart.
  EXPECT_EQ(AE::Find(a, none), 0) << "a default value when nothing matches";
  EXPECT_EQ(AE::FindAll(a, even), (std::vector<int>{4, 10, 12}));
  EXPECT_EQ(AE::FindIndex(a, seven), 1);
  // The 7 stands at 1 and at 3, so the two directions give different answers.
  EXPECT_EQ(AE::FindLastIndex(a, seven), 3);
  EXPECT_EQ(AE::FindIndex(a, none), -1);
  EXPECT_EQ(AE::FindLastIndex(a, none), -1);
  EXPECT_EQ(AE::FindLast(a, even), 12);
  const std::vector<std::string> names = {"tabby", "calico"};
  EXPECT_EQ(AE::FindLast(names, [](const std::string& s) { return s.empty(); }), "");
}

TEST(ArrayExtensionsTest, RandomChooseWithEitherGenerator) {
  const std::vector<int> a = {1, 2, 3, 4};
  PlatformRandom::InitState(17);
  // Slots are indexed by the value drawn, 1 to 4; slot 0 stays unused.
  std::array<int, 5> shared{};
  for (int i = 0; i < 20000; ++i) ++shared[AE::RandomChoose(a)];
  // Two generators with one seed must agree on every draw, so the choice depends on nothing but
  // the generator.
  Random r(17), again(17);
  std::array<int, 5> seeded{};
  for (int i = 0; i < 20000; ++i) {
    const int x = AE::RandomChoose(a, r);
    EXPECT_EQ(x, AE::RandomChoose(a, again));
    ++seeded[x];
  }
  for (int v = 1; v <= 4; ++v) {
    // Each value should come up about 5000 times in 20000; 4600 to 5400 is accepted.
    EXPECT_NEAR(shared[v] / 20000.0, 0.25, 0.02) << v;
    EXPECT_NEAR(seeded[v] / 20000.0, 0.25, 0.02) << v;
  }
  // An empty list has nothing to return, so both forms throw rather than give a default.
  EXPECT_THROW(AE::RandomChoose(std::vector<int>{}), std::out_of_range);
  EXPECT_THROW(AE::RandomChoose(std::vector<int>{}, r), std::out_of_range);
}
