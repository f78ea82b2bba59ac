/*
 * Checks a store of string entries that lives in memory for the whole process and reaches the disk
 * only through Save. Reload drops what is in memory, and the next access loads the file from the
 * current data folder. That is why a test can write the file by hand after SetUp and still see it
 * picked up by its first lookup. The fixture points the data folder at a temporary one.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/IOException.h"

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  TempFolder dir;
  // Must stay below dir: members are built in order and destroyed in reverse, so the path exists
  // when it is read here, and the variable is released before the folder goes.
  ScopedEnv env{"PATHPAW_DATA_DIR", dir.path().string()};
  void SetUp() override { PlayerPrefs::Reload(); }
  // Runs while env is still in place, and keeps this test's entries from reaching the next.
  void TearDown() override { PlayerPrefs::Reload(); }
  std::string FileText() const { return dir.Read("Preferences/PlayerPrefs.json"); }
};

TEST_F(PlayerPrefsTest, ValuesLiveInMemoryUntilSaveThenReadBack) {
  EXPECT_FALSE(PlayerPrefs::HasKey("Main_Data?tag=GameData"));
  EXPECT_EQ(PlayerPrefs::GetString("Main_Data?tag=GameData"), "");
  EXPECT_EQ(PlayerPrefs::GetString("k", "dflt"), "dflt");
  PlayerPrefs::SetString("Main_Data?tag=GameData", "abc=");
  PlayerPrefs::SetString("b", "\xe3\x81\x82 \"quoted\"");
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath()));
  PlayerPrefs::Save();
  // The exact text pins the format: no spaces, quotes escaped, and the UTF-8 bytes written as they
  // are.
  EXPECT_EQ(FileText(), "{\"Main_Data?tag=GameData\":\"abc=\",\"b\":\"\xe3\x81\x82 \\\"quoted\\\"\"}");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("b"), "\xe3\x81\x82 \"quoted\"");
  EXPECT_EQ(PlayerPrefs::GetString("Main_Data?tag=GameData"), "abc=");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostOnReloadAndDeletesPersist) {
  PlayerPrefs::SetString("a", "1");
  PlayerPrefs::SetString("b", "2");
  PlayerPrefs::Save();
  PlayerPrefs::SetString("a", "changed");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("a"), "1");
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::Save();
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  EXPECT_EQ(FileText(), "{}");
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolder) {
  PlayerPrefs::SetString("a", "here");
  // Saved first, so the value is on disk when the store returns to this folder after the block.
  PlayerPrefs::Save();
  TempFolder other;
  {
    ScopedEnv e("PATHPAW_DATA_DIR", other.path().string());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  }
  EXPECT_EQ(PlayerPrefs::GetString("a"), "here");
}

TEST_F(PlayerPrefsTest, DamagedFileStartsEmptyAndIsKeptAside) {
  dir.Write("Preferences/PlayerPrefs.json", "{\"a\": 1");
  // This lookup triggers the load that finds the missing brace and makes the copy checked next.
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(dir.Read("Preferences/PlayerPrefs.json.damaged"), "{\"a\": 1");
  PlayerPrefs::SetString("a", "fresh");
  PlayerPrefs::Save();
  EXPECT_EQ(FileText(), "{\"a\":\"fresh\"}");
}

// One value of the wrong type costs that entry alone (with a warning and a
// copy of the file as it was), not the whole store with the record's backup.
TEST_F(PlayerPrefsTest, AWronglyTypedValueDropsOnlyItsEntry) {
  for (const char* bad : {"0.5", "2", "true", "null", "[\"x\"]", "{\"y\": \"z\"}"}) {
    SCOPED_TRACE(bad);
    // Without this the store would go on answering from the previous pass's entries and not read
    // the new file.
    PlayerPrefs::Reload();
    Log::Clear();
    // A copy left by the previous pass could hide a failure to make one now.
    fs::remove(dir / "Preferences/PlayerPrefs.json.damaged");
    const std::string text = std::string("{\"Main_Data?tag=GameData\": \"abc=\", \"x\": ") + bad + ", \"z\": \"ok\"}";
    dir.Write("Preferences/PlayerPrefs.json", text);
    EXPECT_EQ(PlayerPrefs::GetString("Main_Data?tag=GameData"), "abc=");
    EXPECT_EQ(PlayerPrefs::GetString("z"), "ok");
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(dir.Read("Preferences/PlayerPrefs.json.damaged"), text);
    bool warned = false;
    // The warning has to name the dropped key, so an unrelated one does not count.
    for (const LogEntry& e : Log::Recent())
      warned |= e.level == LogLevel::Warning && e.text.find("\"x\"") != std::string::npos;
    EXPECT_TRUE(warned);
    PlayerPrefs::SetString("z", "new");
    PlayerPrefs::Save();
    EXPECT_EQ(FileText(), "{\"Main_Data?tag=GameData\":\"abc=\",\"z\":\"new\"}");
  }
}

TEST_F(PlayerPrefsTest, UnreadableFileIsNeverOverwritten) {
  fs::create_directories(dir / "Preferences/PlayerPrefs.json");  // a folder: cannot be read as a file
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::SetString("a", "x");
  // The failed load is remembered: setting a value in memory still works, but Save refuses to
  // replace what could not be read.
  EXPECT_THROW(PlayerPrefs::Save(), IOException);
  EXPECT_TRUE(fs::is_directory(dir / "Preferences/PlayerPrefs.json"));
}

TEST_F(PlayerPrefsTest, LeftoverTemporaryIsRemovedOnLoad) {
  dir.Write("Preferences/PlayerPrefs.json", "{\"a\":\"1\"}");
  dir.Write("Preferences/PlayerPrefs.json.tmp", "{\"a\":");
  EXPECT_EQ(PlayerPrefs::GetString("a"), "1");
  EXPECT_FALSE(fs::exists(dir / "Preferences/PlayerPrefs.json.tmp"));
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsRefused) {
  // The byte 0xff cannot occur in UTF-8. It is refused on setting, before the store changes, so
  // the key stays absent.
  EXPECT_THROW(PlayerPrefs::SetString("k", "\xff"), std::invalid_argument);
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}
