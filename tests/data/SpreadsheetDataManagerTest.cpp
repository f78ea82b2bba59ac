/*
 * Tests the component that loads enciphered tables, turns them into typed rows and caches them by
 * sheet name. Creating it reads the download date, while a table is read on its first request and
 * then served from memory until LoadAndCache() replaces it. Callers get their own list, but the
 * rows in it are shared. One instance is active at a time, and a later one removes itself. The
 * last test reads the tables of the build itself.
 */
#include "game/data/SpreadsheetDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "DataTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AesStringCipher.h"
#include "game/data/AvatarData.h"
#include "game/data/Const.h"
#include "game/data/DataModule.h"
#include "game/data/StageData.h"
#include "tests/support/TestContent.h"

namespace fs = std::filesystem;

namespace {
// Gives each test a content folder with three small tables and an engine that reads from it. The
// tables are written before the engine starts, and a test may change or remove one before it is
// first requested.
class SheetTest : public DataFolderTest {
 protected:
  TestContent content;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    DataFolderTest::SetUp();
    Table("DownloadDate", "2024/01/02");
    Table("StageData", R"([{"id":1,"prefabName":"Stage001"},{"id":2,"prefabName":"Stage002"},{"id":3}])");
    Table("AvatarData",
          R"([{"ratio":3,"id":1,"prefabName":"Tabby","acquisitionCondition":1},
              {"ratio":1,"id":2,"prefabName":"Ginger","value":3,"acquisitionCondition":2},
              {"ratio":2,"id":9,"prefabName":"Golden","acquisitionCondition":99}])");
    engine = std::make_unique<Engine>(EngineOptions{content.root(), nullptr});
    RegisterDataComponents();
    // Clears what the start-up logged, so that tests looking at the log see only their own
    // entries.
    Log::Clear();
  }
  void TearDown() override {
    // The engine goes first, while the content folder and the base fixture's settings still exist.
    engine.reset();
    DataFolderTest::TearDown();
  }
  // Enciphers with the fixture's key, which the manager needs to read the table. Tests for bad
  // input write to the content folder directly.
  void Table(const std::string& name, const std::string& plain) {
    content.Write("Data/" + name, AesStringCipher::Encrypt(plain, key));
  }
  // The component does its start-up work inside AddComponent, so the download date must be in
  // place before this call and can be checked straight after it.
  SpreadsheetDataManager* Manager() {
    return GameObject::Create("Data")->AddComponent<SpreadsheetDataManager>();
  }
};

// The stage is the one the player has reached, so the number of cleared stages is one less.
GameData AtStage(int stage) {
  GameData d;
  d.stage = stage;
  return d;
}
}  // namespace

TEST_F(SheetTest, CreationReadsTheDownloadDate) {
  auto* m = Manager();
  EXPECT_EQ(m->DownloadDateString(), "2024/01/02");
  EXPECT_EQ(SpreadsheetDataManager::Instance(), m);
}

TEST_F(SheetTest, RowsComeInTableOrderWithDefaultsForMissingMembers) {
  auto* m = Manager();
  // Creation does not load the tables. The sheet counts as present only after the first request
  // for it.
  EXPECT_FALSE(m->ExistsDataList(Const::StageDataSheet));
  auto stages = m->GetBaseDataList<StageData>(Const::StageDataSheet);
  EXPECT_TRUE(m->ExistsDataList(Const::StageDataSheet));
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0]->prefabName, "Stage001");
  EXPECT_EQ(stages[1]->StagePrefabPath(), "Stages/Stage002");
  EXPECT_EQ(stages[2]->id, 3);
  EXPECT_EQ(stages[2]->prefabName, "");
}

TEST_F(SheetTest, SecondRequestUsesTheCacheAndGivesAnotherListOfTheSameRows) {
  auto* m = Manager();
  auto first = m->GetBaseDataList<AvatarData>(Const::AvatarDataSheet);
  fs::remove(content.root() / "Data/AvatarData");  // a second load would fail now
  auto second = m->GetBaseDataList<AvatarData>(Const::AvatarDataSheet);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_NE(&first, &second);
  // Both lists hold the same row objects, so a change to a row would be seen by every holder.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(first[i].get(), second[i].get());
  // Sorting by ratio puts skin 2 first in this list only. The third request still gives 1, 2, 9,
  // so the cached order is not affected by what a caller does to its list.
  std::sort(first.begin(), first.end(), [](const auto& a, const auto& b) { return a->ratio < b->ratio; });
  EXPECT_EQ(first[0]->id, 2);
  auto third = m->GetBaseDataList<AvatarData>(Const::AvatarDataSheet);
  EXPECT_EQ(third[0]->id, 1);
  EXPECT_EQ(third[1]->id, 2);
  EXPECT_EQ(third[2]->id, 9);
}

TEST_F(SheetTest, AvatarConditionsAndProgress) {
  auto* m = Manager();
  auto skins = m->GetBaseDataList<AvatarData>(Const::AvatarDataSheet);
  const AvatarData& tabby = *skins[0];
  const AvatarData& ginger = *skins[1];
  const AvatarData& golden = *skins[2];
  // Ginger needs 3 cleared stages: stage 3 means 2 cleared and is too few, stage 4 is enough. The
  // other two have no stage condition and stay locked at stage 100.
  EXPECT_FALSE(ginger.CheckGetAvatar(AtStage(3)));  // 2 cleared
  EXPECT_TRUE(ginger.CheckGetAvatar(AtStage(4)));   // 3 cleared
  EXPECT_FALSE(tabby.CheckGetAvatar(AtStage(100)));
  EXPECT_FALSE(golden.CheckGetAvatar(AtStage(100)));
  // Progress uses the stage number itself over the needed value, so stage 4 gives 4/3 and stage 6
  // gives 6 / 3 = 2. Skins without a stage condition give an empty text and -1, so a caller must
  // check for -1 before drawing a bar.
  EXPECT_EQ(ginger.GetAcquisitionConditionProgressText(AtStage(4)), "4/3");
  EXPECT_EQ(tabby.GetAcquisitionConditionProgressText(AtStage(4)), "");
  EXPECT_FLOAT_EQ(ginger.GetAcquisitionConditionProgress(AtStage(2)), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(ginger.GetAcquisitionConditionProgress(AtStage(6)), 2.0f);  // not clamped
  EXPECT_FLOAT_EQ(golden.GetAcquisitionConditionProgress(AtStage(6)), -1.0f);
  EXPECT_FLOAT_EQ(tabby.GetAcquisitionConditionProgress(AtStage(6)), -1.0f);
  EXPECT_EQ(ginger.AvatarPrefabPath(), "Skins/Ginger");
  EXPECT_EQ(ginger.AvatarIconPrefabPath(), "SkinIcons/Ginger");
}

TEST_F(SheetTest, FailedLoadsRaiseCacheNothingAndAreTriedAgain) {
  auto* m = Manager();
  struct Case {
    const char* text;  // nullptr: no asset
    bool encipher;
  };
  // The four cases fail at different steps: no file, a table that was not enciphered, an object
  // where an array is needed, and an array whose elements are not rows.
  for (Case c : {Case{nullptr, false}, Case{"[{\"id\":1}]", false}, Case{"{\"id\":1}", true}, Case{"[1,2]", true}}) {
    fs::remove(content.root() / "Data/Extra");
    if (c.text) content.Write("Data/Extra", c.encipher ? AesStringCipher::Encrypt(c.text, key) : c.text);
    EXPECT_ANY_THROW(m->GetBaseDataList<StageData>("Extra")) << (c.text ? c.text : "missing");
    // A failed load must leave no entry behind, or the next request would be answered with it
    // instead of trying again.
    EXPECT_FALSE(m->ExistsDataList("Extra"));
  }
  // An empty table is a valid result. It is cached like any other, so having no rows does not mean
  // not loaded.
  Table("Extra", "[]");
  EXPECT_TRUE(m->GetBaseDataList<StageData>("Extra").empty());
  EXPECT_TRUE(m->ExistsDataList("Extra"));
}

TEST_F(SheetTest, TableWrittenWithAnotherKeyDoesNotLoad) {
  auto* m = Manager();
  // The content would be a valid empty table, so only the key can make this fail.
  content.Write("Data/Extra", AesStringCipher::Encrypt("[]", RandomKeyText()));
  EXPECT_THROW(m->GetBaseDataList<StageData>("Extra"), CipherError);
}

TEST_F(SheetTest, LoadAndCacheReplacesTheList) {
  auto* m = Manager();
  EXPECT_EQ(m->GetBaseDataList<StageData>(Const::StageDataSheet).size(), 3u);
  Table("StageData", R"([{"id":7,"prefabName":"Stage007"}])");
  // The file now has one row, but the cache still answers with three. Only the explicit reload
  // below picks up the change.
  EXPECT_EQ(m->GetBaseDataList<StageData>(Const::StageDataSheet).size(), 3u);
  EXPECT_TRUE(m->LoadAndCache<StageData>(Const::StageDataSheet));
  EXPECT_EQ(m->GetBaseDataList<StageData>(Const::StageDataSheet)[0]->id, 7);
  // The cache remembers the row type of a sheet. Asking for another type raises instead of casting
  // the rows wrongly.
  EXPECT_THROW(m->GetBaseDataList<AvatarData>(Const::StageDataSheet), std::logic_error);
}

TEST_F(SheetTest, DuplicateRemovesItselfWithoutLoading) {
  auto* first = Manager();
  // With the file gone, a second instance that tried to load would leave an error in the log,
  // which the last check looks for.
  fs::remove(content.root() / "Data/DownloadDate");
  GameObject* carrier = GameObject::Create("Second");
  auto* second = carrier->AddComponent<SpreadsheetDataManager>();
  EXPECT_TRUE(second->IsDestroyed());
  // The duplicate is marked as destroyed at once. Running a frame shows that only the component
  // goes, while the object carrying it lives on and the first instance stays active.
  engine->RunFrame();
  EXPECT_TRUE(IsAlive(carrier));
  EXPECT_EQ(SpreadsheetDataManager::Instance(), first);
  EXPECT_FALSE(Log::Contains("asset 'Data/DownloadDate': no content file for address 'Data/DownloadDate'"));
}

// A missing date does not stop the creation: the component exists, the date is empty and the error
// goes to the log. Callers must therefore check that the date has a value.
TEST_F(SheetTest, MissingDownloadDateIsAnErrorAtCreation) {
  fs::remove(content.root() / "Data/DownloadDate");
  auto* m = Manager();
  EXPECT_FALSE(m->DownloadDateString().has_value());
  bool reported = false;
  for (const auto& e : Log::Recent())
    reported = reported || (e.level == LogLevel::Error && e.text.find("Data/DownloadDate") != std::string::npos);
  EXPECT_TRUE(reported);
}

// The build's own tables, enciphered from content/DataSource with the key setting.
TEST(GameTables, BuildContentHasTheSkinAndStageTables) {
  TempFolder data;
  // Points the data folder at a temporary one, so the run does not touch the player's real data.
  // The engine uses its default content folder, which holds the built tables.
  ScopedEnv d("PATHPAW_DATA_DIR", data.path().string());
  Engine e;
  RegisterDataComponents();
  auto* m = GameObject::Create("Data")->AddComponent<SpreadsheetDataManager>();
  ASSERT_TRUE(m->DownloadDateString().has_value());
  EXPECT_FALSE(m->DownloadDateString()->empty());

  auto skins = m->GetBaseDataList<AvatarData>(Const::AvatarDataSheet);
  ASSERT_GE(skins.size(), 9u);
  EXPECT_EQ(skins[0]->id, 1);
  EXPECT_EQ(skins[0]->AcquisitionCondition(), AcquisitionCondition::Default);
  int lastValue = 0, stageSkins = 0, unavailable = 0;
  std::set<int> ids;
  for (const auto& s : skins) {
    EXPECT_TRUE(ids.insert(s->id).second) << s->id;
    EXPECT_FALSE(s->prefabName.empty());
    if (s->AcquisitionCondition() == AcquisitionCondition::Stage) {
      // Starting from 0, each value must be larger than the last, so stage skins come in the order
      // they are earned and none is free. The final value is then the highest one.
      EXPECT_GT(s->value, lastValue) << s->prefabName;
      lastValue = s->value;
      ++stageSkins;
    }
    unavailable += s->AcquisitionCondition() == AcquisitionCondition::NotAvailable;
  }
  EXPECT_GE(stageSkins, 7);
  EXPECT_GE(unavailable, 1);

  auto stages = m->GetBaseDataList<StageData>(Const::StageDataSheet);
  ASSERT_EQ(stages.size(), 30u);
  // Every skin earned by stages can be earned within the table.
  EXPECT_LE(lastValue, static_cast<int>(stages.size()));
  for (size_t i = 0; i < stages.size(); ++i) {
    char name[32];
    // Index 0 gives Stage001 and index 29 gives Stage030, so names and ids must run without a gap
    // in table order.
    std::snprintf(name, sizeof name, "Stage%03zu", i + 1);
    EXPECT_EQ(stages[i]->prefabName, name);
    EXPECT_EQ(stages[i]->id, static_cast<int>(i + 1));
  }
  // The raw sources are not shipped.
  EXPECT_FALSE(fs::exists(e.contentRoot() / "DataSource"));
}
