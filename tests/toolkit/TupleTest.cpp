/*
 * Checks tuples from Tuple::Create for equality, hashing, unpacking and text, with std::optional
 * standing for items that may be absent. The expected hashes spell out the rule: start at 17, then
 * for each item multiply by 23 and add the item's own hash, so a change of seed, factor or item
 * order fails here.
 */
#include "game/toolkit/Tuple.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>

using OptInt = std::optional<int>;
using OptStr = std::optional<std::string>;

TEST(TupleTest, AbsentItemsCompareAndHashByTheRules) {
  auto a = Tuple::Create(OptStr{}, OptInt{1});
  auto b = Tuple::Create(OptStr{}, OptInt{1});
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());

  // Absent against present is unequal in either position.
  EXPECT_FALSE(a == Tuple::Create(OptStr{"x"}, OptInt{1}));
  EXPECT_FALSE(Tuple::Create(OptStr{"x"}, OptInt{1}) == a);
  EXPECT_TRUE(a != Tuple::Create(OptStr{}, OptInt{2}));

  // 17 * 23 * 23: both items count 0.
  EXPECT_EQ(Tuple::Create(OptInt{}, OptInt{}).GetHashCode(), 8993);
  // h = (17 * 23 + 4) * 23 + 5
  EXPECT_EQ(Tuple::Create(4, 5).GetHashCode(), (17 * 23 + 4) * 23 + 5);
}

// The expected value is built in uint32_t, where overflow wraps by definition, and is cast to
// int32_t only at the end; the same loop on a signed int would be undefined behaviour.
TEST(TupleTest, HashWrapsAroundAt32Bits) {
  auto t = Tuple::Create(0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff);
  uint32_t h = 17;
  for (int i = 0; i < 4; ++i) h = h * 23u + 0x7fffffffu;
  EXPECT_EQ(t.GetHashCode(), static_cast<int32_t>(h));
  // Item order counts: (1, 2) hashes to 392 * 23 + 2 = 9018 and (2, 1) to 393 * 23 + 1 = 9040. The
  // repeated (1, 2) is dropped because hash and equality agree.
  std::unordered_set<Tuple::Of<int, int>> set{Tuple::Create(1, 2), Tuple::Create(1, 2), Tuple::Create(2, 1)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(TupleTest, AbsentTuplesAndOtherKinds) {
  std::optional<Tuple::Of<int, int>> none1, none2, some = Tuple::Create(1, 2);
  EXPECT_TRUE(none1 == none2);
  EXPECT_FALSE(none1 == some);
  EXPECT_TRUE(some == Tuple::Create(1, 2));
  EXPECT_TRUE(Tuple::Create(1, 2).Equals(Tuple::Create(1, 2)));
  EXPECT_FALSE(Tuple::Create(1, 2).Equals(Tuple::Create(1, 2, 3)));
  EXPECT_FALSE(Tuple::Create(1, 2).Equals(std::string("Tuple(1, 2)")));
}

TEST(TupleTest, UnpackDeliversEveryItem) {
  auto q = Tuple::Create(1, std::string("two"), 3.5f, 'd');
  int a = 0;
  std::string b;
  float c = 0;
  char d = 0;
  Tuple::Unpack(q, a, b, c, d);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, "two");
  EXPECT_EQ(c, 3.5f);
  EXPECT_EQ(d, 'd');
  EXPECT_EQ(q.Item4(), 'd');

  std::string order;
  Tuple::Create(1, 2, 3).Unpack([&](int x, int y, int z) { order = std::to_string(x) + std::to_string(y) + std::to_string(z); });
  EXPECT_EQ(order, "123");
}

TEST(TupleTest, PairText) {
  EXPECT_EQ(Tuple::Create(1, std::string("a")).ToString(), "Tuple(1, a)");
  // An absent item prints as nothing but keeps its comma.
  EXPECT_EQ(Tuple::Create(OptInt{}, true).ToString(), "Tuple(, True)");
}
