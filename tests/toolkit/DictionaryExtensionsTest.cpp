/*
 * Checks that GetOrDefault returns the stored value for a present key and the caller's fallback
 * for a missing one, on const ordered and hashed maps.
 */
#include "game/toolkit/DictionaryExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

TEST(DictionaryExtensionsTest, GetOrDefault) {
  const std::map<std::string, int> m = {{"a", 1}};
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(m, "a", 9), 1);
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(m, "b", 9), 9);
  const std::unordered_map<int, std::string> u = {{3, "three"}};
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(u, 3, "none"), "three");
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(u, 4, "none"), "none");
}
