/*
 * Drives a GimmickStayCounter through enters and exits and checks which calls return true: the
 * first enter and the last exit of a gimmick. Counts are kept per gimmick, and the table's steps
 * share one counter, so their order matters.
 */
#include "game/play/GimmickStayCounter.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/play/GimmickParent.h"

namespace {
class Plain : public GimmickParent {};

TEST(GimmickStayCounter, FirstEnterAndLastExitAreTheOnesToTell) {
  Engine engine;
  auto* a = GameObject::Create("A")->AddComponent<Plain>();
  auto* b = GameObject::Create("B")->AddComponent<Plain>();
  GimmickStayCounter counter;
  // {gimmick, enter?, expected answer, count afterwards}
  struct Step {
    GimmickParent* g;
    bool enter;
    bool tell;
    int count;
  } steps[] = {
      {a, true, true, 1},   {a, true, false, 2}, {b, true, true, 1},    {a, false, false, 1},
      {a, false, true, 0},  {a, false, false, 0},  // an exit for a gimmick no longer in the map
      {b, false, true, 0},  {a, true, true, 1},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.enter ? counter.Enter(s.g) : counter.Exit(s.g), s.tell);
    EXPECT_EQ(counter.Count(s.g), s.count);
  }
  // b went back to 0 and a ends at 1, so a size of 1 shows that an entry is dropped when its count
  // reaches 0.
  EXPECT_EQ(counter.size(), 1u);
  counter.Clear();
  EXPECT_EQ(counter.Count(a), 0);
  EXPECT_FALSE(counter.Enter(nullptr));
  EXPECT_FALSE(counter.Exit(nullptr));
}

TEST(GimmickStayCounter, ADestroyedGimmickLeavesNoReachableEntry) {
  Engine engine;
  auto* a = GameObject::Create("A")->AddComponent<Plain>();
  GimmickStayCounter counter;
  ASSERT_TRUE(counter.Enter(a));
  // No Exit comes first, so a is destroyed while its count is still 1.
  Object::DestroyImmediate(a->gameObject());
  auto* b = GameObject::Create("B")->AddComponent<Plain>();
  EXPECT_EQ(counter.Count(b), 0) << "ids are generational: a new object never inherits the count";
  EXPECT_TRUE(counter.Enter(b));
}
}  // namespace
