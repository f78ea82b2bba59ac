#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scratch.h"

namespace {
// A borrowed list comes back cleared with its storage, and a scope inside
// another borrows a list of its own.
TEST(ScratchTest, ListsComeBackEmptyWithTheirStorageAndNestedScopesGetTheirOwn) {
  const int* storage = nullptr;
  {
    Scratch<std::vector<int>> list;
    list->assign(1000, 7);
    storage = list->data();
  }
  {
    Scratch<std::vector<int>> again;
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 1000u);
    EXPECT_EQ(again->data(), storage) << "the same storage, not a new allocation";
    Scratch<std::vector<int>> inner;
    EXPECT_NE(&*inner, &*again);
    inner->push_back(1);
    again->push_back(2);
    EXPECT_EQ(inner->size(), 1u);
    EXPECT_EQ(again->size(), 1u);
  }
}
}  // namespace
