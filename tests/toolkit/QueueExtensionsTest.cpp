/*
 * Checks that EnqueueEnd makes the item the next one to be popped, while the others keep their
 * order.
 */
#include "game/toolkit/QueueExtensions.h"

#include <gtest/gtest.h>

#include <queue>
#include <string>
#include <vector>

namespace {
// std::queue can't be iterated, so a by-value copy is emptied and the caller's queue stays intact.
std::vector<std::string> Drain(std::queue<std::string> q) {
  std::vector<std::string> out;
  for (; !q.empty(); q.pop()) out.push_back(q.front());
  return out;
}
}  // namespace

TEST(QueueExtensionsTest, EnqueueEndPutsTheItemInFront) {
  std::queue<std::string> q;
  QueueExtensions::EnqueueEnd(q, "x");
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"x"}));
  q = std::queue<std::string>();
  q.push("a");
  q.push("b");
  QueueExtensions::EnqueueEnd(q, "x");
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"x", "a", "b"}));
  QueueExtensions::EnqueueEnd(q, "y");
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"y", "x", "a", "b"}));
}
