/*
 * Tests a pool that hands out copies of a template component and takes them back for reuse. Rent
 * gives the oldest returned object that still exists, or makes a new copy under the parent when
 * none is kept; Return switches the object off and queues it. The template stays outside the
 * parent, so the parent's child count equals the number of copies.
 */
#include "game/toolkit/SimpleObjectPool.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
class PoolItem : public Behaviour {
 public:
  int value = 0;
  template <class F>
  static void Fields(F& f) {
    f.Add("value", &PoolItem::value);
  }
};

class SimpleObjectPoolTest : public ToolkitWorld {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<PoolItem>("PoolItem");
    templ = GameObject::Create("Bullet");
    // The value 7 differs from the field's default of 0, so a rented item shows whether it was
    // copied from the template or newly made.
    templ->AddComponent<PoolItem>()->value = 7;
    parent = GameObject::Create("Bullets");
  }
  GameObject* templ = nullptr;
  GameObject* parent = nullptr;
};
}  // namespace

TEST_F(SimpleObjectPoolTest, CreatesCopiesUnderTheParentAndReusesReturnedOnes) {
  SimpleObjectPool<PoolItem> pool(templ->GetComponent<PoolItem>(), parent->transform());
  PoolItem* a = pool.Rent();
  PoolItem* b = pool.Rent();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->value, 7);
  EXPECT_EQ(a->gameObject()->name(), "Bullet(Clone)");
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_EQ(parent->transform()->childCount(), 2);

  pool.Return(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool.Count(), 1u);
  PoolItem* again = pool.Rent();
  EXPECT_EQ(again, a);  // the returned one, not a new copy
  EXPECT_TRUE(again->gameObject()->activeSelf());
  // Still two children: the second round of renting made no third copy.
  EXPECT_EQ(parent->transform()->childCount(), 2);
  EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(SimpleObjectPoolTest, ReturnedObjectsComeBackInOrderAndDestroyedOnesAreSkipped) {
  SimpleObjectPool<PoolItem> pool(templ->GetComponent<PoolItem>(), parent->transform());
  PoolItem* a = pool.Rent();
  PoolItem* b = pool.Rent();
  PoolItem* c = pool.Rent();
  pool.Return(a);
  pool.Return(b);
  pool.Return(c);
  // The pool still holds an entry for this object. Rent has to pass over it and give b, the next
  // in line.
  Object::DestroyImmediate(a->gameObject());
  EXPECT_EQ(pool.Rent(), b);
  EXPECT_EQ(pool.Rent(), c);
  PoolItem* fresh = pool.Rent();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, b);
  EXPECT_NE(fresh, c);
  EXPECT_THROW(pool.Return(nullptr), std::invalid_argument);
}

TEST_F(SimpleObjectPoolTest, ClearDestroysKeptObjects) {
  SimpleObjectPool<PoolItem> pool(templ->GetComponent<PoolItem>(), parent->transform());
  PoolItem* a = pool.Rent();
  PoolItem* kept = pool.Rent();
  pool.Return(kept);
  // Clear affects kept objects alone; the one still rented out belongs to its user and stays.
  pool.Clear();
  // The child count is read after a frame, which gives the destruction time to take effect.
  Frames(1);
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_EQ(parent->transform()->childCount(), 1);
  EXPECT_EQ(parent->transform()->GetChild(0), a->transform());
}
