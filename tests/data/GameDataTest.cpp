/*
 * Checks the record type on its own, without storage: its defaults, its time format, its skin
 * bookkeeping and the copying between lists and arrays. Code works on the lists, while the arrays
 * are what gets stored, so PreSerialize() has to run before writing and PreDeserialize() or
 * OnDeserialized() after reading.
 */
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(GameData, NewRecordDefaults) {
  // The clock is read on both sides of the construction, so the start time can be checked without
  // knowing its exact value.
  const int64_t before = GameData::UtcNowBinary();
  GameData d;
  const int64_t after = GameData::UtcNowBinary();
  EXPECT_GE(d.beginPlayTime, before);
  EXPECT_LE(d.beginPlayTime, after);
  EXPECT_EQ(d.lastPlayTime, d.beginPlayTime);
  EXPECT_EQ(d.lastPlayedVersion, "0.1.0");
  EXPECT_EQ(d.stage, 1);
  EXPECT_EQ(d.skinId, 1);
  EXPECT_EQ(d.coin, 0);
  EXPECT_FALSE(d.skinIdArray().has_value());
  EXPECT_FALSE(d.newSkinIdArray().has_value());
  EXPECT_TRUE(d.skinIdList.empty());
}

TEST(GameData, DateTimeBinaryIsTicksSinceYearOneWithUtcKind) {
  // 1970-01-01 and 2024-01-01 00:00:00 UTC.
  EXPECT_EQ(GameData::ToDateTimeBinary(0), 621355968000000000LL | (int64_t(1) << 62));
  // With the kind masked off, 1704067200 seconds are 17040672000000000 ticks of 100 ns, and adding
  // 621355968000000000 gives the expected number.
  EXPECT_EQ(GameData::ToDateTimeBinary(1704067200LL * 1000000000LL) & ~(int64_t(3) << 62), 638396640000000000LL);
  EXPECT_EQ(static_cast<uint64_t>(GameData::UtcNowBinary()) >> 62, 1u);
}

TEST(GameData, SkinOwnershipAndNewMarks) {
  struct Step {
    enum { Add, Change } op;
    int id;
    std::vector<int> owned, fresh;
    int skinId;
  };
  // Adding an owned skin changes nothing. Skin 0 becomes owned but gets no new mark, while 5 and 7
  // do. Choosing a skin clears its own mark only.
  const Step steps[] = {
      {Step::Add, 5, {1, 5}, {5}, 1},    {Step::Add, 5, {1, 5}, {5}, 1},        {Step::Add, 0, {1, 5, 0}, {5}, 1},
      {Step::Add, 7, {1, 5, 0, 7}, {5, 7}, 1}, {Step::Change, 5, {1, 5, 0, 7}, {7}, 5},
      {Step::Change, 3, {1, 5, 0, 7}, {7}, 3},  // not owned: still chosen, no mark to clear
  };
  GameData d;
  d.PreDeserialize();  // owns [1]
  ASSERT_EQ(d.skinIdList, std::vector<int>{1});
  for (const Step& s : steps) {
    if (s.op == Step::Add)
      d.AddSkin(s.id);
    else
      d.ChangeSkin(s.id);
    EXPECT_EQ(d.skinIdList, s.owned) << s.id;
    EXPECT_EQ(d.newSkinIdList, s.fresh) << s.id;
    EXPECT_EQ(d.skinId, s.skinId);
  }
  EXPECT_TRUE(d.HasSkin(7));
  EXPECT_FALSE(d.HasSkin(3));
  EXPECT_TRUE(d.CheckNewSkin(7));
  EXPECT_TRUE(d.CheckAllNewSkin());
  // Skin 7 holds the last mark, so choosing it leaves none.
  d.ChangeSkin(7);
  EXPECT_FALSE(d.CheckAllNewSkin());
}

TEST(GameData, AddingSkinOneOnARecordThatLacksItDoesNotMarkIt) {
  GameData d(GameData::Blank{});
  d.AddSkin(1);
  EXPECT_EQ(d.skinIdList, std::vector<int>{1});
  EXPECT_TRUE(d.newSkinIdList.empty());
}

TEST(GameData, ListsAndArraysCopyEachWay) {
  GameData d;
  d.skinIdList = {1, 4, 2};
  d.newSkinIdList = {4};
  d.PreSerialize();
  EXPECT_EQ(d.skinIdArray(), (std::optional<std::vector<int>>{{1, 4, 2}}));
  // Overwrites the lists so that the values checked next can only have come from the arrays.
  d.skinIdList = {9};
  d.newSkinIdList.clear();
  d.PreDeserialize();
  EXPECT_EQ(d.skinIdList, (std::vector<int>{1, 4, 2}));
  EXPECT_EQ(d.newSkinIdList, (std::vector<int>{4}));
  GameData blank(GameData::Blank{});
  blank.OnDeserialized();  // no arrays: empty lists, then skin 1
  EXPECT_EQ(blank.skinIdList, std::vector<int>{1});
  EXPECT_TRUE(blank.newSkinIdList.empty());
}
