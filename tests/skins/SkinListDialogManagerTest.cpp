/*
 * Checks the parts of the skin list that need no engine or scene: the order of the rows, the
 * number of pages, and the parsing of the skin name table. Rows are built in memory, and parse
 * problems are found by searching the recent log.
 */
#include "game/skins/SkinListDialogManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/AvatarData.h"
#include "game/skins/SkinNameTable.h"

namespace {
std::shared_ptr<const AvatarData> Row(int id, int condition, int value, float ratio) {
  auto r = std::make_shared<AvatarData>();
  r->id = id;
  r->acquisitionCondition = condition;
  r->value = value;
  r->ratio = ratio;
  return r;
}
// Matches part of a line anywhere in the recent log, so clear the log first or an older message
// may satisfy the check.
bool Logged(const std::string& part) {
  for (const auto& line : Log::Recent())
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}
std::vector<int> Ids(const std::vector<std::shared_ptr<const AvatarData>>& rows) {
  std::vector<int> ids;
  for (const auto& r : rows) ids.push_back(r->id);
  return ids;
}

TEST(SkinListOrder, ConditionThenValueThenLargerRatioThenId) {
  // Default = 1, Stage = 2, NotAvailable = 99.
  const auto sorted = SkinListDialogManager::SortedRows({
      Row(9, 99, 0, 9.0f),  // never available: after every Stage skin
      Row(5, 2, 12, 5.0f),
      Row(3, 2, 4, 3.0f),
      Row(7, 1, 0, 1.0f),   // Default, equal ratio with 8: lower id first
      Row(8, 1, 0, 1.0f),
      Row(6, 1, 0, 2.0f),   // Default with the larger ratio first
      Row(4, 2, 6, 4.0f),
  });
  // Condition 1 comes first: 6 leads with ratio 2.0, then 7 and 8 tie and go by id. Condition 2
  // follows by value 4, 6, 12, giving 3, 4, 5. Skin 9 is last despite its ratio of 9.0, because
  // condition outranks ratio.
  EXPECT_EQ(Ids(sorted), (std::vector<int>{6, 7, 8, 3, 4, 5, 9}));
  // The same whatever order the table comes in.
  EXPECT_EQ(Ids(SkinListDialogManager::SortedRows({sorted.rbegin(), sorted.rend()})), Ids(sorted));
}

TEST(SkinListOrder, PagesOfNine) {
  struct Case {
    // No rows still make one page, and a full page does not open another: 9 rows need 1, 10 need
    // 2.
    int rows, pages;
  } cases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 2}, {12, 2}, {18, 2}, {19, 3}};
  for (const Case& c : cases) EXPECT_EQ(SkinListDialogManager::PageCountFor(c.rows), c.pages) << c.rows << " rows";
}

TEST(SkinNames, TableMapsNameIdsAndReportsDamage) {
  const auto t = SkinNameTable::Parse(R"({"names": {"1001": "Tabby", "1010": "Smoky"}})", "test");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.at(1010), "Smoky");

  Log::Clear();
  // One key is not a whole number and one value is not a string. Each is dropped and logged by its
  // key, without losing the rest of the table.
  const auto bad = SkinNameTable::Parse(R"({"names": {"10x": "A", "1002": 3, "1003": "Tuxedo"}})", "test");
  EXPECT_EQ(bad.size(), 1u) << "the sound entry stays";
  EXPECT_TRUE(Logged("\"10x\""));
  EXPECT_TRUE(Logged("\"1002\""));
  for (const char* text : {"", "[1, 2]", "{\"names\": []}", "{not json"}) {
    Log::Clear();
    EXPECT_TRUE(SkinNameTable::Parse(text, "test").empty()) << text;
    EXPECT_TRUE(Logged("not a skin name table")) << text;
  }
}
}  // namespace
