/*
 * Exercises the tagged entry store on real files in a test folder, then the in-memory cache of
 * tagged objects. A store file is a JSON list of tags, and the value of a tag is itself JSON text
 * held in a string. The first access reads the file into a cached list, later reads answer from
 * that list, and a save rewrites the file. The tests therefore read and write the files directly,
 * and call RestartDataLayer when the next access must come from disk. Damaged main data raises
 * once, while damaged settings quietly read as empty.
 */
#include "game/data/VeltaStorageManager.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/platform/IOException.h"
#include "game/data/LocalCacheManager.h"

namespace fs = std::filesystem;
using F = VeltaStorageFilename;

using VeltaStorage = DataFolderTest;

// Asking for entries must not create files, so the folder is checked after the reads. A missing
// tag gives the caller's default through LoadOrDefault, but Load has no default to give and raises
// out_of_range.
TEST_F(VeltaStorage, FirstStartHasNoEntriesAndCreatesNoFile) {
  EXPECT_FALSE(VeltaStorageManager::Exists(F::Main_Data, "GameData"));
  EXPECT_EQ(VeltaStorageManager::LoadOrDefault<bool>(F::Settings_Data, "Vibration", true), true);
  EXPECT_FLOAT_EQ(VeltaStorageManager::LoadOrDefault<float>(F::Settings_Data, "SavedRate", 1.0f), 1.0f);
  EXPECT_FALSE(VeltaStorageManager::Exists(F::Main_Data));
  EXPECT_FALSE(fs::exists(dir.path() / "Main_Data.velta"));
  EXPECT_FALSE(fs::exists(dir.path() / "Settings_Data.velta"));
  EXPECT_THROW(VeltaStorageManager::Load<bool>(F::Settings_Data, "Vibration"), std::out_of_range);
}

// A value is wrapped in a one-element list, turned to text and stored as a string, which is why
// its quotes appear escaped: true becomes {"target":[true]} inside "data". Entries follow the
// order of their first save. The comparison is exact, so a change in spacing, key order or number
// format fails here.
TEST_F(VeltaStorage, FileIsCompactJsonOfTaggedEntriesByteForByte) {
  EXPECT_EQ(VeltaStorageManager::ToPath(F::Settings_Data), dir.path() / "Settings_Data.velta");
  VeltaStorageManager::Save(F::Settings_Data, "Vibration", true);
  EXPECT_EQ(dir.Read("Settings_Data.velta"), R"({"target":[{"tag":"Vibration","data":"{\"target\":[true]}"}]})");
  VeltaStorageManager::Save(F::Settings_Data, "VolumeBGM", 0.5f);
  VeltaStorageManager::Save(F::Settings_Data, "Name", std::string("Tabby"));
  EXPECT_EQ(dir.Read("Settings_Data.velta"),
            R"({"target":[{"tag":"Vibration","data":"{\"target\":[true]}"},)"
            R"({"tag":"VolumeBGM","data":"{\"target\":[0.5]}"},)"
            R"({"tag":"Name","data":"{\"target\":[\"Tabby\"]}"}]})");
}

// The second save of A replaces its value in place and does not move it behind B. Whole floats
// keep their fraction, as in 3.0.
TEST_F(VeltaStorage, SavingATagAgainKeepsItsPlace) {
  VeltaStorageManager::Save(F::Settings_Data, "A", 1.0f);
  VeltaStorageManager::Save(F::Settings_Data, "B", 2.0f);
  VeltaStorageManager::Save(F::Settings_Data, "A", 3.0f);
  EXPECT_EQ(dir.Read("Settings_Data.velta"),
            R"({"target":[{"tag":"A","data":"{\"target\":[3.0]}"},{"tag":"B","data":"{\"target\":[2.0]}"}]})");
  // Drops the cached list, so the two loads below prove what reached the disk.
  RestartDataLayer();
  EXPECT_FLOAT_EQ(VeltaStorageManager::Load<float>(F::Settings_Data, "A"), 3.0f);
  EXPECT_FLOAT_EQ(VeltaStorageManager::Load<float>(F::Settings_Data, "B"), 2.0f);
}

TEST_F(VeltaStorage, TagsAreCaseSensitive) {
  VeltaStorageManager::Save(F::Main_Data, "GameData", std::string("x"));
  EXPECT_TRUE(VeltaStorageManager::Exists(F::Main_Data, "GameData"));
  EXPECT_FALSE(VeltaStorageManager::Exists(F::Main_Data, "gamedata"));
  EXPECT_FALSE(VeltaStorageManager::Exists(F::Main_Data, "GAMEDATA"));
  // Differs from the first tag in one letter's case and makes a second entry, so the value of the
  // first stays "x".
  VeltaStorageManager::Save(F::Main_Data, "gameData", std::string("y"));
  EXPECT_EQ(VeltaStorageManager::Load<std::string>(F::Main_Data, "GameData"), "x");
}

// Settings can be replaced by defaults, so damage raises nothing here. The next save writes the
// list as it stands in memory, which is empty plus the new entry; nothing from the damaged text is
// merged in.
TEST_F(VeltaStorage, DamagedSettingsReadAsEmptyAndTheNextSaveKeepsOnlyNewEntries) {
  dir.Write("Settings_Data.velta", "this is not json");
  EXPECT_TRUE(VeltaStorageManager::LoadOrDefault<bool>(F::Settings_Data, "EnabledBGM", true));
  EXPECT_FALSE(VeltaStorageManager::Exists(F::Settings_Data, "EnabledBGM"));
  VeltaStorageManager::Save(F::Settings_Data, "Vibration", false);
  EXPECT_EQ(dir.Read("Settings_Data.velta"), R"({"target":[{"tag":"Vibration","data":"{\"target\":[false]}"}]})");
}

TEST_F(VeltaStorage, DamagedMainRaisesOnceThenReadsAsEmpty) {
  // The damage is in turn JSON cut off midway, an empty file, a list where an object belongs, and
  // a tag that is not a string. Valid JSON of the wrong shape counts as damage too.
  for (const char* damage : {"{\"target\":[{\"tag\":\"GameData\",\"da", "", "[]", "{\"target\":[{\"tag\":5}]}"}) {
    // Without this restart the second round would be answered from the empty list cached by the
    // first, and nothing would raise.
    RestartDataLayer();
    dir.Write("Main_Data.velta", damage);
    EXPECT_ANY_THROW(VeltaStorageManager::Exists(F::Main_Data, "GameData")) << damage;
    // The failed read leaves an empty list in the cache, so a caller that survives the first
    // exception can go on.
    EXPECT_FALSE(VeltaStorageManager::Exists(F::Main_Data, "GameData")) << damage;
    EXPECT_EQ(dir.Read("Main_Data.velta"), damage);  // untouched until the next save
  }
  VeltaStorageManager::Save(F::Main_Data, "GameData", std::string("new"));
  RestartDataLayer();
  EXPECT_EQ(VeltaStorageManager::Load<std::string>(F::Main_Data, "GameData"), "new");
}

// The save after a damaged read replaces the file; its bytes stay beside
// it, one copy per file however often it is damaged.
TEST_F(VeltaStorage, DamagedFileIsKeptAsideOnceBeforeTheNextSaveReplacesIt) {
  // The main file comes twice with different damage, to show that the newer copy takes the place
  // of the older. Settings take the other path, where the read does not raise.
  const struct {
    F file;
    const char* name;
    const char* damage;
  } cases[] = {
      {F::Main_Data, "Main_Data.velta", "{\"target\":[{\"tag\":\"GameData\",\"da"},
      {F::Main_Data, "Main_Data.velta", "\x01\x02 binary"},
      {F::Settings_Data, "Settings_Data.velta", "not json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    RestartDataLayer();
    dir.Write(c.name, c.damage);
    // The first access to damaged main data raises and to damaged settings does not. Catching here
    // lets both go on to the save, which is the step under test.
    try {
      (void)VeltaStorageManager::Exists(c.file, "GameData");
    } catch (const std::exception&) {
    }
    VeltaStorageManager::Save(c.file, "GameData", std::string("new"));
    EXPECT_EQ(dir.Read(std::string(c.name) + ".damaged"), c.damage);
    RestartDataLayer();
    EXPECT_EQ(VeltaStorageManager::Load<std::string>(c.file, "GameData"), "new");
  }
  int copies = 0;
  // Searching backwards from position 0 tests for a prefix, and a match adds 1. The dot at the end
  // of the prefix leaves out the live file itself.
  for (const auto& e : fs::directory_iterator(dir.path()))
    copies += e.path().filename().string().rfind("Main_Data.velta.", 0) == 0;
  EXPECT_EQ(copies, 1) << "the latest damage replaced the older copy";
  // A sound file is never copied.
  RestartDataLayer();
  // Removes the copy left by the loop, so that one found below could only be new.
  fs::remove(dir / "Settings_Data.velta.damaged");
  EXPECT_TRUE(VeltaStorageManager::Exists(F::Settings_Data, "GameData"));
  EXPECT_FALSE(fs::exists(dir / "Settings_Data.velta.damaged"));
}

TEST_F(VeltaStorage, FileThatCannotBeReadFollowsTheSameFallbacks) {
  // A directory under the file's name makes the read fail without relying on permissions, which
  // would not stop a privileged user.
  fs::create_directories(dir / "Main_Data.velta");
  fs::create_directories(dir / "Settings_Data.velta");
  EXPECT_ANY_THROW(VeltaStorageManager::Exists(F::Main_Data, "GameData"));
  EXPECT_FALSE(VeltaStorageManager::Exists(F::Main_Data, "GameData"));
  EXPECT_FALSE(VeltaStorageManager::LoadOrDefault<bool>(F::Settings_Data, "Vibration", false));
}

TEST_F(VeltaStorage, ByteOrderMarkIsSkippedOnRead) {
  // The first three bytes are the UTF-8 byte order mark, which is not part of the JSON that
  // follows.
  dir.Write("Settings_Data.velta", "\xEF\xBB\xBF{\"target\":[{\"tag\":\"SavedRate\",\"data\":\"{\\\"target\\\":[0.75]}\"}]}");
  EXPECT_FLOAT_EQ(VeltaStorageManager::Load<float>(F::Settings_Data, "SavedRate"), 0.75f);
}

// Reading the file checks the outer list but leaves the value texts alone, so one bad value does
// not hide its neighbours. A is not JSON, B wraps no value, and C holds a number, which fails as
// bool but loads as float.
TEST_F(VeltaStorage, BadValueWrapperFailsOnLoadOnly) {
  dir.Write("Settings_Data.velta",
            R"({"target":[{"tag":"A","data":"oops"},{"tag":"B","data":"{\"target\":[]}"},{"tag":"C","data":"{\"target\":[1]}"}]})");
  EXPECT_TRUE(VeltaStorageManager::Exists(F::Settings_Data, "A"));
  EXPECT_THROW(VeltaStorageManager::Load<bool>(F::Settings_Data, "A"), JsonValueError);
  EXPECT_THROW(VeltaStorageManager::Load<bool>(F::Settings_Data, "B"), JsonValueError);
  EXPECT_THROW(VeltaStorageManager::Load<bool>(F::Settings_Data, "C"), JsonValueError);
  EXPECT_FLOAT_EQ(VeltaStorageManager::Load<float>(F::Settings_Data, "C"), 1.0f);
}

TEST_F(VeltaStorage, CachedListIsNotReadAgainUntilReset) {
  VeltaStorageManager::Save(F::Settings_Data, "A", true);
  // Changes the file behind the store's back; the cached list still answers until Reset drops it.
  dir.Write("Settings_Data.velta", R"({"target":[]})");
  EXPECT_TRUE(VeltaStorageManager::Exists(F::Settings_Data, "A"));
  VeltaStorageManager::Reset();
  EXPECT_FALSE(VeltaStorageManager::Exists(F::Settings_Data, "A"));
}

TEST_F(VeltaStorage, RemoveRewritesWithoutTheEntry) {
  VeltaStorageManager::Save(F::Settings_Data, "A", true);
  VeltaStorageManager::Save(F::Settings_Data, "B", false);
  VeltaStorageManager::Remove(F::Settings_Data, "A");
  // Removing a tag that is absent raises nothing and leaves B in place.
  VeltaStorageManager::Remove(F::Settings_Data, "none");
  EXPECT_EQ(dir.Read("Settings_Data.velta"), R"({"target":[{"tag":"B","data":"{\"target\":[false]}"}]})");
}

// A missing backup loads as empty text instead of raising, so ExistsBackup is the call that
// reports absence. The key joins the file's name and the tag, which keeps equal tags of different
// files apart.
TEST_F(VeltaStorage, BackupEntriesLiveInThePreferenceStore) {
  EXPECT_FALSE(VeltaStorageManager::ExistsBackup(F::Main_Data, "GameData"));
  EXPECT_EQ(VeltaStorageManager::LoadBackup(F::Main_Data, "GameData"), "");
  EXPECT_EQ(VeltaStorageManager::BackupKey(F::Main_Data, "GameData"), "Main_Data?tag=GameData");
  VeltaStorageManager::SaveBackup(F::Main_Data, "GameData", "text");
  RestartDataLayer();
  EXPECT_EQ(PlayerPrefs::GetString("Main_Data?tag=GameData"), "text");
  EXPECT_TRUE(VeltaStorageManager::ExistsBackup(F::Main_Data, "GameData"));
  // With the data file gone, the backup can come from nowhere but the preference store.
  fs::remove(dir / "Main_Data.velta");
  EXPECT_EQ(VeltaStorageManager::LoadBackup(F::Main_Data, "GameData"), "text");
}

TEST_F(VeltaStorage, SaveAndBackupStillWritesTheBackupWhenTheFileCannotBeWritten) {
  fs::create_directories(dir / "Main_Data.velta/blocker");  // the file cannot be replaced
  EXPECT_THROW(VeltaStorageManager::Save(F::Main_Data, "X", std::string("v")), std::exception);
  // Clears what the failed save left in memory, so SaveAndBackup meets the same obstacle from a
  // fresh start.
  RestartDataLayer();
  // The failure that Save passes on is held back here, and the backup is still written.
  EXPECT_NO_THROW(VeltaStorageManager::SaveAndBackup(F::Main_Data, "X", "v"));
  RestartDataLayer();
  EXPECT_EQ(VeltaStorageManager::LoadBackup(F::Main_Data, "X"), "v");
}

TEST_F(VeltaStorage, WriteFailureReachesTheCallerButTheCacheHoldsTheChange) {
  // Fills the cache while the file is still writable, so the later failure comes from the write
  // and not from a first read.
  VeltaStorageManager::Save(F::Settings_Data, "A", true);
  fs::remove(dir / "Settings_Data.velta");
  fs::create_directories(dir / "Settings_Data.velta/blocker");
  EXPECT_THROW(VeltaStorageManager::Save(F::Settings_Data, "A", false), IOException);
  // The list changes before the write and is not rolled back. Memory now says false although that
  // value never reached the disk.
  EXPECT_FALSE(VeltaStorageManager::Load<bool>(F::Settings_Data, "A"));
}

TEST_F(VeltaStorage, RawStringsBypassJsonAndTheCache) {
  VeltaStorageManager::SaveRawString(F::Wallet_Data, "raw \xe3\x81\x82");
  EXPECT_EQ(VeltaStorageManager::LoadRawString(F::Wallet_Data), "raw \xe3\x81\x82");
  // Without a tag, Exists looks for the file alone. With one it has to read entries, which raw
  // text does not hold.
  EXPECT_TRUE(VeltaStorageManager::Exists(F::Wallet_Data));
  EXPECT_ANY_THROW(VeltaStorageManager::Exists(F::Wallet_Data, "tag"));  // not readable as entries
  EXPECT_THROW(VeltaStorageManager::LoadRawString(F::Purchaser_Data), IOException);
}

// The function sorts failures: a full disk is reported through the alert and swallowed, anything
// else tried here is rethrown with its own type.
TEST_F(VeltaStorage, IsDiskFullAlertsOnlyForDiskFullCodes) {
  std::vector<std::pair<std::string, std::string>> alerts;
  // The callback holds a reference to the local list, so it has to be replaced before this test
  // returns, as the last line does.
  VeltaStorageManager::SetAlert([&](const std::string& t, const std::string& m) { alerts.emplace_back(t, m); });
  auto message = [] { return std::string("Free some space."); };
  // A used-up quota counts as a full disk, like a device with no space left.
  for (int err : {ENOSPC, EDQUOT})
    EXPECT_NO_THROW(VeltaStorageManager::IsDiskFull(std::make_exception_ptr(IOException(err, "cannot write")), message));
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].second, "Free some space.");
  EXPECT_NE(alerts[0].first.find("cannot write"), std::string::npos);
  EXPECT_NO_THROW(VeltaStorageManager::IsDiskFull(
      std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category(), "sys")), message));
  EXPECT_THROW(VeltaStorageManager::IsDiskFull(std::make_exception_ptr(IOException(EACCES, "denied")), message),
               IOException);
  EXPECT_THROW(VeltaStorageManager::IsDiskFull(std::make_exception_ptr(std::runtime_error("other")), message),
               std::runtime_error);
  // Two alerts from the loop and one from the system_error make three; the denied access and the
  // runtime_error added none.
  EXPECT_EQ(alerts.size(), 3u);
  EXPECT_THROW(VeltaStorageManager::IsDiskFull(nullptr, message), std::invalid_argument) << "no failure to rethrow";
  EXPECT_EQ(alerts.size(), 3u);
  VeltaStorageManager::SetAlert([](const std::string&, const std::string&) {});
}

TEST_F(VeltaStorage, LeftoverTemporaryIsRemovedOnFirstAccess) {
  VeltaStorageManager::Save(F::Main_Data, "GameData", std::string("ok"));
  // Stands for a save that was cut off before its temporary file replaced the real one. The
  // half-written text is deleted and the complete file is the one read.
  dir.Write("Main_Data.velta.tmp", "{\"target\":[{\"ta");
  RestartDataLayer();
  EXPECT_EQ(VeltaStorageManager::Load<std::string>(F::Main_Data, "GameData"), "ok");
  EXPECT_FALSE(fs::exists(dir / "Main_Data.velta.tmp"));
}

TEST(LocalCacheManager, TaggedObjectsInMemory) {
  // The cache is static and outlives a test, so it is emptied before use and again near the end.
  LocalCacheManager::Clear();
  EXPECT_FALSE(LocalCacheManager::Exists("DefaultScreenHalfHeight"));
  EXPECT_EQ(LocalCacheManager::Load<int>("DefaultScreenHalfHeight", 7), 7);
  LocalCacheManager::Save("DefaultScreenHalfHeight", 540);
  EXPECT_EQ(LocalCacheManager::Load<int>("DefaultScreenHalfHeight"), 540);
  LocalCacheManager::Save("DefaultScreenHalfHeight", 600);
  EXPECT_EQ(LocalCacheManager::Load<int>("DefaultScreenHalfHeight", 7), 600);
  // The stored type has to match exactly: an int is not converted to float. A wrong type and an
  // absent tag raise different exceptions.
  EXPECT_THROW(LocalCacheManager::Load<float>("DefaultScreenHalfHeight"), std::bad_any_cast);
  EXPECT_THROW(LocalCacheManager::Load<int>("absent"), std::out_of_range);
  EXPECT_TRUE(LocalCacheManager::Remove("DefaultScreenHalfHeight"));
  // The result says whether there was something to remove.
  EXPECT_FALSE(LocalCacheManager::Remove("DefaultScreenHalfHeight"));
  LocalCacheManager::Save("a", std::string("x"));
  LocalCacheManager::Clear();
  EXPECT_FALSE(LocalCacheManager::Exists("a"));
}
