/*
 * Tests how the player's record is loaded, saved, merged and recovered when its two copies, the
 * main file and the preference-store backup, disagree, are damaged or cannot be written. The
 * fixture gives each test its own folder and cipher key. The usual path is to put record texts in
 * place, call RestartDataLayer to drop what this process has cached, and let the first GameData()
 * call load again. Without that restart a check would see the record in memory and not the one on
 * disk. Tests that need missing permissions do their work in a child process when run as root.
 */
#include "game/data/GameDataManager.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "DataTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/AesStringCipher.h"
#include "engine/platform/BuildInfo.h"
#include "game/data/Const.h"
#include "game/data/StringExtensions.h"
#include "tests/support/FileSizeLimit.h"

namespace fs = std::filesystem;
using F = VeltaStorageFilename;

namespace {
// A record text for the given stage, made with the current key.
std::string RecordText(int stage, int skin = 1, const std::string& version = "0.1.0") {
  // The text is enciphered with the key set in the environment at the time of the call, so a
  // record made inside a ScopedEnv with another key does not read once that scope ends.
  GameData d;
  d.stage = stage;
  d.skinId = skin;
  d.lastPlayedVersion = version;
  d.skinIdList = {1, skin};
  return GameDataManager::GameDataToString(d);
}

// Goes through the storage manager, so its cache knows the new text too; tests that want a load
// from disk call RestartDataLayer afterwards.
void PutMain(const std::string& text) {
  VeltaStorageManager::Save(F::Main_Data, Const::GameDataTag, text);
}
void PutBackup(const std::string& text) { VeltaStorageManager::SaveBackup(F::Main_Data, Const::GameDataTag, text); }
}  // namespace

using GameDataManagerTest = DataFolderTest;

// Asking whether a record is loaded or exists does not load it; the first GameData() call does,
// and makes a new record when there is no file.
TEST_F(GameDataManagerTest, FirstStartGivesANewRecord) {
  EXPECT_FALSE(GameDataManager::IsLoaded());
  EXPECT_FALSE(GameDataManager::ExistsGameData());
  GameData& d = GameDataManager::GameData();
  EXPECT_TRUE(GameDataManager::IsLoaded());
  EXPECT_EQ(d.stage, 1);
  EXPECT_EQ(d.skinId, 1);
  EXPECT_EQ(d.skinIdList, std::vector<int>{1});
  EXPECT_TRUE(d.newSkinIdList.empty());
  EXPECT_EQ(d.lastPlayedVersion, BuildInfo::version());
  EXPECT_EQ(&GameDataManager::GameData(), &d);  // one record per process
  EXPECT_EQ(GameDataManager::lastLoadState(), GameDataManager::LoadState::NoFile);
  EXPECT_FALSE(fs::exists(MainFile()));  // loading never saves
}

// The copy with the higher stage wins and a tie goes to the main file: 7 against 9 gives 9 from
// the backup, 9 against 9 gives the main copy. The load state describes the main file alone, so
// the 7 against 9 case still reports Succeeded, and a missing main file reports NoFile although
// the backup supplied stage 6.
TEST_F(GameDataManagerTest, MainAgainstBackupByStage) {
  struct Case {
    std::optional<int> main, backup;
    bool damageMain;
    int expected;
    GameDataManager::LoadState state;
  };
  using S = GameDataManager::LoadState;
  // With damageMain set, a main value of 5 means a file whose wrapper reads but whose record does
  // not, giving DeserializeFailed. No main value means a file cut off in the middle of its JSON,
  // giving ExistsClashed.
  const Case cases[] = {
      {7, 9, false, 9, S::Succeeded},          {9, 9, false, 9, S::Succeeded},
      {9, 7, false, 9, S::Succeeded},          {4, std::nullopt, false, 4, S::Succeeded},
      {std::nullopt, 6, false, 6, S::NoFile},  {std::nullopt, 4, true, 4, S::ExistsClashed},
      {5, 4, true, 4, S::DeserializeFailed},   {std::nullopt, std::nullopt, true, 1, S::ExistsClashed},
  };
  for (const Case& c : cases) {
    RestartDataLayer();
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    // The skins 3 and 4 mark the origin of a record, which the stage cannot show when both copies
    // have the same one.
    if (c.main) PutMain(RecordText(*c.main, 3));
    if (c.backup) PutBackup(RecordText(*c.backup, 4));
    if (c.damageMain) {
      std::ofstream(MainFile()) << (c.main ? R"({"target":[{"tag":"GameData","data":"{\"target\":[\"AAAA\"]}"}]})"
                                           : "{\"target\":[{\"tag\":\"Gam");
    }
    // The damage above was written past the storage manager, whose cache may still hold the good
    // text from PutMain.
    RestartDataLayer();
    const GameData& d = GameDataManager::GameData();
    EXPECT_EQ(d.stage, c.expected) << (c.main ? *c.main : -1) << "/" << (c.backup ? *c.backup : -1);
    EXPECT_EQ(GameDataManager::lastLoadState(), c.state) << (c.main ? *c.main : -1);
    // Which copy won is visible in the skin: 3 for main, 4 for backup, 1 for new.
    const int skin = c.expected == 1 ? 1 : (c.main && !c.damageMain && (!c.backup || *c.main >= *c.backup)) ? 3 : 4;
    EXPECT_EQ(d.skinId, skin);
    EXPECT_TRUE(d.HasSkin(1));
  }
}

// Despite its name, foreign is made with this test's own key; the backup is the copy made with
// another one. A third key then reads neither, which gives a new record at stage 1.
TEST_F(GameDataManagerTest, RecordWrittenWithAnotherKeyFallsBack) {
  const std::string foreign = RecordText(20);
  {
    ScopedEnv other("PATHPAW_CIPHER_KEY", RandomKeyText());
    PutBackup(RecordText(3));
  }
  PutMain(foreign);
  RestartDataLayer();
  {
    ScopedEnv other("PATHPAW_CIPHER_KEY", RandomKeyText());
    EXPECT_EQ(GameDataManager::GameData().stage, 1);  // neither copy reads with this key
  }
  // Drops the new record made under the wrong key; otherwise the next call would return it from
  // memory.
  RestartDataLayer();
  // With our key the main copy reads, the backup does not.
  EXPECT_EQ(GameDataManager::GameData().stage, 20);
}

// Enciphering the same record twice gives different texts, so equality has to be checked on the
// deciphered text and not on the stored one.
TEST_F(GameDataManagerTest, TwoSavesDifferButReadBackEqual) {
  GameData& d = GameDataManager::GameData();
  d.stage = 8;
  d.AddSkin(4);
  d.ChangeSkin(4);
  const std::string a = GameDataManager::GetGameDataString();
  const std::string b = GameDataManager::GetGameDataString();
  EXPECT_NE(a, b);
  const GameData ra = GameDataManager::StringToGameData(a), rb = GameDataManager::StringToGameData(b);
  EXPECT_EQ(GameDataManager::DecipherRecordText(a), GameDataManager::DecipherRecordText(b));
  EXPECT_EQ(ra.stage, 8);
  EXPECT_EQ(ra.skinIdArray(), rb.skinIdArray());
  EXPECT_EQ(ra.skinId, 4);
}

TEST_F(GameDataManagerTest, SaveWritesBothCopiesWithTheSameText) {
  GameData& d = GameDataManager::GameData();
  d.stage = 6;
  GameDataManager::SaveGameData();
  const std::string mainText = VeltaStorageManager::Load<std::string>(F::Main_Data, "GameData");
  // Makes the backup come from the disk and not from what the save left in memory.
  RestartDataLayer();
  EXPECT_EQ(VeltaStorageManager::LoadBackup(F::Main_Data, "GameData"), mainText);
  // The data member is itself a JSON document held in a string, hence the escaped quotes. The
  // record text can be inserted as it is because Base64 has no characters that JSON must escape.
  EXPECT_EQ(dir.Read("Main_Data.velta"),
            "{\"target\":[{\"tag\":\"GameData\",\"data\":\"{\\\"target\\\":[\\\"" + mainText + "\\\"]}\"}]}");
  EXPECT_EQ(GameDataManager::GameData().stage, 6);
  // The stored record XML: the standard form, members in order.
  const std::string xml = GameDataManager::DecipherRecordText(mainText);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(xml.rfind("<GameData xmlns=\"http://schemas.datacontract.org/2004/07/\" "
                      "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><Data0>",
                      0),
            0u);
  size_t last = 0;
  for (const char* m : {"<Data0>", "<Data1>", "<Data2>", "<Data5>6</Data5>", "<Data6>0</Data6>", "<Data7>1</Data7>",
                        "<Data8 ", "<Data9 "}) {
    const size_t at = xml.find(m);
    ASSERT_NE(at, std::string::npos) << m;
    // Each element must begin after the one before it, which fixes the order of the members and
    // not just their presence.
    EXPECT_GT(at, last) << m;
    last = at;
  }
}

TEST_F(GameDataManagerTest, VersionIsStampedOnLoadButNotSaved) {
  // An older version, one that does not parse as a version, and none at all: loading replaces each
  // in memory with the running build's version.
  for (const std::optional<std::string>& stored :
       {std::optional<std::string>("0.0.9"), std::optional<std::string>("not.a.version"), std::optional<std::string>()}) {
    RestartDataLayer();
    GameData d;
    d.stage = 3;
    d.lastPlayedVersion = stored;
    const std::string text = GameDataManager::GameDataToString(d);
    PutMain(text);
    RestartDataLayer();
    EXPECT_EQ(GameDataManager::GameData().lastPlayedVersion, BuildInfo::version());
    EXPECT_EQ(GameDataManager::GameData().stage, 3);
    RestartDataLayer();
    // Since enciphering again would give a different text, an identical stored text shows that the
    // load did not save the record again.
    EXPECT_EQ(VeltaStorageManager::Load<std::string>(F::Main_Data, "GameData"), text);
  }
}

TEST_F(GameDataManagerTest, OverWriteGameData) {
  GameData& before = GameDataManager::GameData();
  before.stage = 2;
  // The first text fails before it can be deciphered. The second is enciphered with the right key
  // but holds XML that is not a record. Both must leave stage 2 in place.
  EXPECT_FALSE(GameDataManager::OverWriteGameData("%%% not base64 %%%"));
  EXPECT_FALSE(GameDataManager::OverWriteGameData(AesStringCipher::Encrypt("<x/>", key)));
  EXPECT_EQ(GameDataManager::GameData().stage, 2);
  EXPECT_TRUE(GameDataManager::OverWriteGameData(RecordText(11, 5)));
  EXPECT_EQ(GameDataManager::GameData().stage, 11);
  EXPECT_EQ(GameDataManager::GameData().skinIdList, (std::vector<int>{1, 5}));
  EXPECT_FALSE(fs::exists(MainFile()));  // not saved by the call
  EXPECT_EQ(&GameDataManager::GameData(), &before) << "replaced in place: held references stay valid";
  EXPECT_EQ(before.stage, 11);
}

// Either copy alone is enough: first only the backup exists, then neither, then only the main
// file.
TEST_F(GameDataManagerTest, ExistsGameDataChecksMainThenBackup) {
  PutBackup(RecordText(2));
  EXPECT_TRUE(GameDataManager::ExistsGameData());
  RestartDataLayer();
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  EXPECT_FALSE(GameDataManager::ExistsGameData());
  PutMain(RecordText(2));
  EXPECT_TRUE(GameDataManager::ExistsGameData());
}

// A key setting that cannot be used stops the save without an exception: no main file appears, and
// the record in memory keeps stage 5.
TEST_F(GameDataManagerTest, MissingKeySettingFailsTheSaveQuietly) {
  GameDataManager::GameData().stage = 5;
  {
    ScopedEnv noKey("PATHPAW_CIPHER_KEY", "short");
    Log::Clear();
    EXPECT_NO_THROW(GameDataManager::SaveGameData());
    for (const auto& e : Log::Recent()) EXPECT_EQ(e.text.find(key), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(MainFile()));
  EXPECT_EQ(GameDataManager::GameData().stage, 5);
}

namespace {
// Runs fn in a child process without root's power over permissions (so that
// folder modes apply), returning its exit status.
int RunUnprivileged(const std::function<int()>& fn) {
  // Without root the function runs in this very process, so what it caches stays behind and
  // callers restart the data layer afterwards. In the child, output buffered by the parent is
  // flushed first so that it cannot be written twice.
  if (geteuid() != 0) return fn();
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because a process that has given up its root user id may no longer
    // change its groups. Status 90 marks a failure here, apart from the small codes the test
    // functions return.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(90);
    // _exit ends the child without running the fixture's destructors or the exit handlers, which
    // belong to the parent.
    _exit(fn());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is reported as 100 plus its number, so signal 11 gives 111 and is not
  // mistaken for a returned code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
}  // namespace

TEST_F(GameDataManagerTest, UnwritableFolderStillGetsTheBackupAndNothingRaises) {
  PutMain(RecordText(2));
  PutBackup(RecordText(2));
  const std::string oldMain = dir.Read("Main_Data.velta");
  RestartDataLayer();
  // The preference folder and its file stay writable while the data folder around them becomes
  // read-only. The main file's replacement therefore fails but the backup can still be written.
  fs::permissions(dir / "Preferences", fs::perms::all);
  fs::permissions(dir / "Preferences/PlayerPrefs.json", fs::perms::all);
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The codes tell the failures apart: 3 is a wrong record loaded, 4 a change lost from memory, 5
  // an exception that got out.
  const int status = RunUnprivileged([] {
    try {
      GameData& d = GameDataManager::GameData();
      if (d.stage != 2) return 3;
      d.stage = 3;
      GameDataManager::SaveGameData();  // must not raise
      return GameDataManager::GameData().stage == 3 ? 0 : 4;
    } catch (...) {
      return 5;
    }
  });
  // Write access comes back before the assertion can leave the test, so the folder can be cleaned
  // up even on failure.
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(dir.Read("Main_Data.velta"), oldMain);
  // The save may have happened in a child process, whose memory this one does not share; only a
  // fresh load sees stage 3 in the backup beside stage 2 in the main file.
  RestartDataLayer();
  EXPECT_EQ(GameDataManager::GameData().stage, 3);  // the backup is ahead and wins
  EXPECT_FALSE(fs::exists(dir / "Main_Data.velta.tmp"));
}

TEST_F(GameDataManagerTest, UnreadableMainFileFallsBackToTheBackup) {
  PutMain(RecordText(9));
  PutBackup(RecordText(4));
  RestartDataLayer();
  // Only the main file is closed off; the folder stays readable, so the backup with stage 4 can
  // still be reached.
  fs::permissions(MainFile(), fs::perms::none);
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const int status = RunUnprivileged([] {
    try {
      // The storage manager raises on a file it may not read, where a plain false would look like
      // no file at all. The record loader on top of it must turn that into the fallback to the
      // backup.
      const bool raised = [] {
        try {
          VeltaStorageManager::Exists(F::Main_Data, "GameData");
          return false;
        } catch (...) {
          return true;
        }
      }();
      RestartDataLayer();
      return raised && GameDataManager::GameData().stage == 4 ? 0 : 3;
    } catch (...) {
      return 5;
    }
  });
  fs::permissions(MainFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(status, 0);
}

TEST_F(GameDataManagerTest, FullDiskKeepsTheOldFilesAndTheGameGoesOn) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path mnt = dir / "small";
  fs::create_directories(mnt);
  if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount tmpfs here";
  // Unmounts on every way out of the test, failed assertions included. It is declared before the
  // ScopedEnv below, so the environment is restored first and the mount goes afterwards, still
  // before the fixture removes its folder. MNT_DETACH lets this work even while a file on it is
  // open.
  struct Unmount {
    fs::path p;
    ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
  } unmount{mnt};
  ScopedEnv data("PATHPAW_DATA_DIR", mnt.string());
  RestartDataLayer();
  GameData& d = GameDataManager::GameData();
  d.stage = 2;
  GameDataManager::SaveGameData();
  VeltaStorageManager::Save(F::Settings_Data, "VolumeBGM", 0.25f);
  const std::string oldMain = TempFolder::ReadPath(mnt / "Main_Data.velta");
  const std::string oldPrefs = TempFolder::ReadPath(mnt / "Preferences/PlayerPrefs.json");
  ASSERT_FALSE(oldMain.empty());
  {  // fill the disk
    std::ofstream filler(mnt / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Writes whole blocks until the stream fails, which leaves no room for the temporary files of
    // the next save.
    while (filler.write(block.data(), block.size())) {
    }
  }
  d.stage = 3;
  // The two layers differ on failure: SaveGameData swallows it so that play continues, while a
  // direct Save of a setting raises.
  EXPECT_NO_THROW(GameDataManager::SaveGameData());
  EXPECT_THROW(VeltaStorageManager::Save(F::Settings_Data, "VolumeBGM", 0.75f), std::exception);
  EXPECT_EQ(GameDataManager::GameData().stage, 3);
  // The old bytes must survive and no temporary file may stay behind, since a leftover would keep
  // using space on a full disk.
  EXPECT_EQ(TempFolder::ReadPath(mnt / "Main_Data.velta"), oldMain);
  EXPECT_EQ(TempFolder::ReadPath(mnt / "Preferences/PlayerPrefs.json"), oldPrefs);
  EXPECT_FALSE(fs::exists(mnt / "Main_Data.velta.tmp"));
  EXPECT_FALSE(fs::exists(mnt / "Settings_Data.velta.tmp"));
  EXPECT_FALSE(fs::exists(mnt / "Preferences/PlayerPrefs.json.tmp"));
  // Memory held stage 3 until here; the reload shows that the disk still has the last complete
  // save, stage 2.
  RestartDataLayer();
  EXPECT_EQ(GameDataManager::GameData().stage, 2);
  EXPECT_FLOAT_EQ(VeltaStorageManager::Load<float>(F::Settings_Data, "VolumeBGM"), 0.25f);
  // Space again: the next save goes through.
  fs::remove(mnt / "filler");
  GameDataManager::GameData().stage = 3;
  GameDataManager::SaveGameData();
  RestartDataLayer();
  EXPECT_EQ(GameDataManager::GameData().stage, 3);
}

namespace {
// What another run (or an older save) left on disk, written past this
// process's caches.
void PutOnDisk(const TempFolder& dir, const std::string& text) {
  // Both copies get the same text, the main one in the storage manager's own wrapper form. The
  // caches are not told, so a caller either restarts the data layer or relies on this process not
  // knowing of the change.
  dir.Write("Main_Data.velta",
            VeltaStorageManager::SerializeList({VeltaStorageManager::DataSet::CreateInstance(Const::GameDataTag, text)}));
  nlohmann::json prefs = nlohmann::json::object();
  prefs[VeltaStorageManager::BackupKey(F::Main_Data, Const::GameDataTag)] = text;
  dir.Write("Preferences/PlayerPrefs.json", prefs.dump());
}

std::string RecordWithSkins(int stage, std::vector<int> owned) {
  GameData d;
  d.stage = stage;
  // Read before the list is moved from on the next line; owned must not be empty.
  d.skinId = owned.back();
  d.skinIdList = std::move(owned);
  return GameDataManager::GameDataToString(d);
}
}  // namespace

// Damage of any kind inside a copy (not only a wrapper that does not read)
// leaves the bytes as found beside the file before the next save replaces
// them.
TEST_F(GameDataManagerTest, EveryKindOfDamageKeepsACopyBeforeTheNextSave) {
  // Replaces the middle character with one that is sure to differ and is still valid Base64, so
  // the length and alphabet stay right and only the content is wrong.
  auto flipOneCharacter = [](std::string text) {
    char& c = text[text.size() / 2];
    c = c == 'A' ? 'B' : 'A';
    return text;
  };
  // Enciphers again with the right key, so deciphering succeeds and the fault shows only when the
  // XML is read: <Data5>5</Data5> becomes <Data5>abc</Data5>.
  auto badStage = [&](const std::string& text) {
    std::string xml = GameDataManager::DecipherRecordText(text);
    const size_t from = xml.find("<Data5>"), to = xml.find("</Data5>");
    xml.replace(from, to - from, "<Data5>abc");
    return AesStringCipher::Encrypt(xml, key);
  };
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;  // of the record text
    bool backupToo;
  } cases[] = {
      {"one Base64 character, main copy", flipOneCharacter, false},
      {"one Base64 character, both copies", flipOneCharacter, true},
      {"XML that does not read, main copy", badStage, false},
      {"XML that does not read, both copies", badStage, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartDataLayer();
    fs::remove_all(dir.path());
    const std::string good = RecordText(5, 3), bad = c.damage(good);
    PutOnDisk(dir, bad);
    // PutOnDisk damaged both copies; this puts a good backup in place for the cases that damage
    // only the main one.
    if (!c.backupToo) {
      nlohmann::json prefs = {{VeltaStorageManager::BackupKey(F::Main_Data, Const::GameDataTag), good}};
      dir.Write("Preferences/PlayerPrefs.json", prefs.dump());
    }
    const std::string mainBefore = dir.Read("Main_Data.velta"), prefsBefore = dir.Read("Preferences/PlayerPrefs.json");
    RestartDataLayer();
    // With a good backup stage 5 survives; with both copies damaged the game starts a new record
    // at stage 1.
    EXPECT_EQ(GameDataManager::GameData().stage, c.backupToo ? 1 : 5);
    GameDataManager::SaveGameData();
    EXPECT_NE(dir.Read("Main_Data.velta"), mainBefore);
    EXPECT_EQ(dir.Read("Main_Data.velta.damaged"), mainBefore);
    // A copy is set aside only for a store that was damaged: a good backup leaves no .damaged file
    // beside the preferences.
    EXPECT_EQ(fs::exists(dir / "Preferences/PlayerPrefs.json.damaged"), c.backupToo);
    if (c.backupToo) {
      EXPECT_EQ(dir.Read("Preferences/PlayerPrefs.json.damaged"), prefsBefore);
    }
  }
}

// A save never takes the stored record back: another run that saved a
// higher stage meanwhile, or a replay played from an older record over the
// player's folder, are merged in (higher stage wins, owned skins a union).
TEST_F(GameDataManagerTest, ASaveNeverLowersTheStoredRecord) {
  // The record with the higher stage gives the chosen skin and the start of the owned list, and
  // skins found only in the other are appended. Ours at stage 4 with {1, 4} over a stored stage 3
  // with {1, 2} becomes {1, 4, 2} with skin 4.
  struct Case {
    const char* what;
    int storedStage;
    std::vector<int> storedOwned;
    int ourStage;
    std::vector<int> ourOwned;
    int stage;  // stored afterwards
    std::vector<int> owned;
    int skin;
  } cases[] = {
      {"another run saved stage 7", 7, {1, 2}, 6, {1, 3}, 7, {1, 2, 3}, 2},
      {"a replay from stage 2 over stage 5", 5, {1, 2, 3}, 2, {1}, 5, {1, 2, 3}, 3},
      {"ahead of the stored record", 3, {1, 2}, 4, {1, 4}, 4, {1, 4, 2}, 4},
      {"the same record", 4, {1, 4}, 4, {1, 4}, 4, {1, 4}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartDataLayer();
    fs::remove_all(dir.path());
    // Loaded while the folder is still empty, and the data layer is not restarted after PutOnDisk.
    // The save must therefore find the stored record on disk by itself.
    GameData& ours = GameDataManager::GameData();
    ours.stage = c.ourStage;
    ours.skinIdList = c.ourOwned;
    ours.skinId = c.ourOwned.back();
    PutOnDisk(dir, RecordWithSkins(c.storedStage, c.storedOwned));
    GameDataManager::SaveGameData();
    EXPECT_EQ(GameDataManager::GameData().stage, c.ourStage) << "the running game keeps its own record";
    // Both copies are taken from the bytes on disk and not through the storage manager, whose
    // cache could hide a difference.
    for (const auto& copy : {VeltaStorageManager::DeserializeList(dir.Read("Main_Data.velta"))[0].Load<std::string>(),
                             nlohmann::json::parse(dir.Read("Preferences/PlayerPrefs.json"))
                                 [VeltaStorageManager::BackupKey(F::Main_Data, Const::GameDataTag)]
                                     .get<std::string>()}) {
      GameData stored = GameDataManager::StringToGameData(copy);
      stored.PreDeserialize();
      EXPECT_EQ(stored.stage, c.stage);
      EXPECT_EQ(stored.skinIdList, c.owned);
      EXPECT_EQ(stored.skinId, c.skin);
    }
  }
}

// A save that stores neither copy says so (for the note on screen and the
// exit status) and the next save tries again.
TEST_F(GameDataManagerTest, ASaveThatStoresNothingIsReportedAndTriedAgain) {
  struct Case {
    const char* what;
    std::function<void()> breakFolder, mendFolder;
  } cases[] = {
      {"data folder is a plain file",
       [&] {
         fs::remove_all(dir.path());
         std::ofstream(dir.path()) << "x";
       },
       [&] {
         fs::remove(dir.path());
         fs::create_directories(dir.path());
       }},
      {"disk full", [] {}, [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartDataLayer();
    GameDataManager::GameData().stage = 6;
    c.breakFolder();
    {
      // The limit lasts only to the end of this block, so the second save below runs without it.
      std::optional<FileSizeLimit> full;
      if (std::string(c.what) == "disk full") full.emplace(16);
      EXPECT_NO_THROW(GameDataManager::SaveGameData());
    }
    EXPECT_TRUE(GameDataManager::lastSaveFailed());
    c.mendFolder();
    // The record has not changed since the failed attempt, yet this save must write it and clear
    // the failure flag.
    GameDataManager::SaveGameData();
    EXPECT_FALSE(GameDataManager::lastSaveFailed());
    RestartDataLayer();
    EXPECT_EQ(GameDataManager::GameData().stage, 6);
  }
}

// A storage file far larger than its few entries can make is not read into
// memory: it is moved aside as damaged and the usual fallback applies.
TEST_F(GameDataManagerTest, OversizedStorageFilesAreSetAsideUnread) {
  // Each check can pass only through the fallback, because the stored values differ from it: stage
  // 9 in the main file against 4 in the backup, volume 0.25 against the default of 0.5.
  struct Case {
    const char* file;
    std::function<void()> check;  // the fallback in use
  } cases[] = {
      {"Main_Data.velta", [] { EXPECT_EQ(GameDataManager::GameData().stage, 4) << "the backup"; }},
      {"Settings_Data.velta", [] { EXPECT_FLOAT_EQ(VeltaStorageManager::LoadOrDefault(F::Settings_Data, "VolumeBGM", 0.5f), 0.5f); }},
      {"Preferences/PlayerPrefs.json",
       [] { EXPECT_FALSE(VeltaStorageManager::ExistsBackup(F::Main_Data, Const::GameDataTag)) << "an empty store"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    RestartDataLayer();
    fs::remove_all(dir.path());
    PutMain(RecordText(9));
    PutBackup(RecordText(4));
    VeltaStorageManager::Save(F::Settings_Data, "VolumeBGM", 0.25f);
    // Without this the checks would be answered from the caches and the enlarged file would not be
    // looked at.
    RestartDataLayer();
    const auto big = dir / c.file;
    // Extends the valid file to 8388608 bytes with zeros, so its beginning still looks like a good
    // one.
    fs::resize_file(big, size_t{8} << 20);
    const auto size = fs::file_size(big);
    c.check();
    // The load alone has moved the file; no save is needed for it.
    EXPECT_FALSE(fs::exists(big));
    auto aside = big;
    // Adds to the file name itself, giving Main_Data.velta.damaged, where the slash operator would
    // add a new path component.
    aside += ".damaged";
    EXPECT_EQ(fs::file_size(aside), size);
  }
}
