/*
 * Keeps one cached progress record and moves it between memory and two stored copies, the tagged
 * entry in the storage file and the backup. A load takes the readable copy with the higher stage
 * and stamps the running build's version on it. A save first rereads what is stored, merges it
 * when it holds progress the cache lacks, then writes the same text to both places. A record
 * becomes text by turning lists into arrays, then XML, shortened names and cipher; reading undoes
 * this in reverse, with PreDeserialize left to the callers of StringToGameData.
 */
#include "game/data/GameDataManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/AesStringCipher.h"
#include "engine/platform/BuildInfo.h"
#include "game/data/CipherKey.h"
#include "game/data/Const.h"
#include "game/data/StringExtensions.h"
#include "game/data/VeltaStorageManager.h"

namespace {
// Written at the end of each load and left alone by Unload, so it reads NoFile until a first load
// has run.
GameDataManager::LoadState g_lastLoadState = GameDataManager::LoadState::NoFile;
bool g_lastSaveFailed = false;

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The search resumes after the inserted text, so a replacement that contains the searched name is
// not scanned again and the loop ends.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// Dictionary entry names are shortened in stored text; order matters, as
// "KeyValueOfintint" is not a prefix of the others but "KVOi" is.
void Shorten(std::string& xml) {
  ReplaceAll(xml, "KeyValueOfintint", "KVOii");
  ReplaceAll(xml, "KeyValueOfintlong", "KVOil");
  ReplaceAll(xml, "KeyValueOfintInfiniteFloat", "KVOiIF");
}
// Matching is case-sensitive, which keeps "KVOii" from hitting "KVOiIF": the second i differs in
// case.
void Lengthen(std::string& xml) {
  ReplaceAll(xml, "KVOii", "KeyValueOfintint");
  ReplaceAll(xml, "KVOil", "KeyValueOfintlong");
  ReplaceAll(xml, "KVOiIF", "KeyValueOfintInfiniteFloat");
}
}  // namespace

// Returns the owning pointer itself by reference, so loading, unloading and overwriting all act on
// the same slot.
std::unique_ptr<GameData>& GameDataManager::dataCache() {
  static std::unique_ptr<::GameData> cache;
  return cache;
}

GameData& GameDataManager::GameData() {
  auto& cache = dataCache();
  // The leading :: is needed because inside this class plain GameData names the method, not the
  // record type.
  if (!cache) cache = std::make_unique<::GameData>(LoadGameData());
  return *cache;
}

bool GameDataManager::IsLoaded() { return dataCache() != nullptr; }

// Destroys the record, so references obtained earlier from GameData() dangle afterwards.
void GameDataManager::Unload() {
  dataCache().reset();
  g_lastSaveFailed = false;
}

GameDataManager::LoadState GameDataManager::lastLoadState() { return g_lastLoadState; }

bool GameDataManager::ExistsGameData() {
  return VeltaStorageManager::Exists(VeltaStorageFilename::Main_Data, Const::GameDataTag) ||
         VeltaStorageManager::ExistsBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag);
}

std::string GameDataManager::GameDataToString(::GameData& data) {
  // The data contract lists the skin arrays, not the skin lists, so skipping this step would write
  // stale arrays and lose newly gained skins.
  data.PreSerialize();
  std::string xml = StringExtensions::DataToXML(data);
  Shorten(xml);
  return AesStringCipher::Encrypt(xml, CipherKey::Text());
}

std::string GameDataManager::DecipherRecordText(const std::string& str) {
  std::string xml = AesStringCipher::Decrypt(str, CipherKey::Text());
  Lengthen(xml);
  return xml;
}

GameData GameDataManager::StringToGameData(const std::string& str) {
  const std::string xml = DecipherRecordText(str);
  auto data = StringExtensions::XMLToData<::GameData>(xml);
  // Raising here lets callers treat an empty root like any other unreadable text.
  if (!data) throw DataContractError("the record text holds no record (nil root)");
  return std::move(*data);
}

GameData GameDataManager::CreateData() {
  ::GameData d;
  d.lastPlayedVersion = BuildInfo::version();
  return d;
}

// A missing or unreadable backup ends in a new record, so the caller always has something to
// compare with or fall back on.
GameData GameDataManager::LoadGameDataBackup(LoadState) {
  try {
    if (VeltaStorageManager::ExistsBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag))
      return StringToGameData(VeltaStorageManager::LoadBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag));
  } catch (const std::exception& e) {
    Log::Warning(std::string("backup record unreadable: ") + e.what());
    // The next save replaces it: keep what was there.
    PlayerPrefs::KeepDamagedCopy();
  }
  return CreateData();
}

GameData GameDataManager::LoadGameData() {
  // The state is set before each step that can throw, so the catch block can tell an unreadable
  // file (ExistsClashed) from an unreadable entry (DeserializeFailed).
  LoadState state = LoadState::ExistsClashed;
  std::optional<::GameData> result;
  try {
    if (!VeltaStorageManager::Exists(VeltaStorageFilename::Main_Data, Const::GameDataTag)) {
      state = LoadState::NoFile;
      result = LoadGameDataBackup(state);
    } else {
      state = LoadState::DeserializeFailed;
      ::GameData main =
          StringToGameData(VeltaStorageManager::Load<std::string>(VeltaStorageFilename::Main_Data, Const::GameDataTag));
      state = LoadState::Succeeded;
      ::GameData backup = LoadGameDataBackup(state);
      // A tie goes to the main copy: stages 5 and 5 keep main, while main 3 against backup 5 takes
      // the backup.
      result = main.stage < backup.stage ? std::move(backup) : std::move(main);
    }
  } catch (const std::exception& e) {
    Log::Warning(std::string("main record unreadable, using the backup: ") + e.what());
    // A wrapper that does not read was kept by the storage already; damage
    // inside the record (its cipher text or its XML) is kept here.
    if (state == LoadState::DeserializeFailed) VeltaStorageManager::KeepDamagedCopy(VeltaStorageFilename::Main_Data);
    result = LoadGameDataBackup(state);
  }
  g_lastLoadState = state;
  result->PreDeserialize();
  // A record without a version, or with one that is not a version at all,
  // is simply stamped with ours rather than failing the load.
  bool differs = true;
  if (result->lastPlayedVersion) {
    try {
      differs = StringExtensions::CompareVersion(BuildInfo::version(), *result->lastPlayedVersion) != 0;
    } catch (const std::exception&) {
      differs = true;
    }
  }
  if (differs) result->lastPlayedVersion = BuildInfo::version();
  return std::move(*result);
}

GameData GameDataManager::Merged(const ::GameData& ours, const ::GameData& stored) {
  // On equal stages ours is the base. For example, ours at stage 4 with skins 1, 2 and stored at
  // stage 6 with skins 1, 3 give stage 6 with skins 1, 3, 2.
  const bool storedAhead = stored.stage > ours.stage;
  ::GameData out = storedAhead ? stored : ours;
  const ::GameData& other = storedAhead ? ours : stored;
  for (int id : other.skinIdList) {
    if (out.HasSkin(id)) continue;
    out.skinIdList.push_back(id);
    // A skin brought over keeps its not-yet-looked-at mark only if the losing record had one.
    if (Holds(other.newSkinIdList, id)) out.newSkinIdList.push_back(id);
  }
  out.lastPlayedVersion = ours.lastPlayedVersion;
  return out;
}

std::optional<GameData> GameDataManager::ReadStoredRecord() {
  std::optional<::GameData> best;
  auto consider = [&](const std::string& text) {
    try {
      ::GameData d = StringToGameData(text);
      d.PreDeserialize();
      // The file's copy is considered first and the comparison is strict, so the backup wins only
      // with a higher stage.
      if (!best || d.stage > best->stage) best = std::move(d);
    } catch (const std::exception&) {
      // A copy that does not read holds nothing to keep.
    }
  };
  // A failure while reading the file ends only this block; the backup below is still considered.
  try {
    if (auto file = AtomicFile::Read(VeltaStorageManager::ToPath(VeltaStorageFilename::Main_Data),
                                     VeltaStorageManager::MaxFileBytes))
      for (const auto& entry : VeltaStorageManager::DeserializeList(*file))
        if (entry.tag == Const::GameDataTag) {
          consider(entry.Load<std::string>());
          break;
        }
  } catch (const std::exception&) {
  }
  if (auto backup = PlayerPrefs::ReadStored(VeltaStorageManager::BackupKey(VeltaStorageFilename::Main_Data, Const::GameDataTag)))
    consider(*backup);
  return best;
}

bool GameDataManager::lastSaveFailed() { return g_lastSaveFailed; }

void GameDataManager::SaveGameData() {
  std::string text;
  try {
    ::GameData& ours = GameData();
    const auto stored = ReadStoredRecord();
    // Merges when the stored record has a higher stage or owns a skin ours lacks; a cache at stage
    // 3 thus cannot overwrite a stored stage 5.
    if (stored && (stored->stage > ours.stage ||
                   std::any_of(stored->skinIdList.begin(), stored->skinIdList.end(), [&](int id) { return !ours.HasSkin(id); }))) {
      ::GameData merged = Merged(ours, *stored);
      // The merge is a local copy, so the cached record and references to it stay unchanged.
      text = GameDataToString(merged);
    } else {
      text = GameDataToString(ours);
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("record not saved: ") + e.what());
    g_lastSaveFailed = true;
    // Returns before either write, leaving both stored copies as they were.
    return;
  }
  std::exception_ptr failure;
  bool stored = false;
  try {
    VeltaStorageManager::Save(VeltaStorageFilename::Main_Data, Const::GameDataTag, text);
    stored = true;
  } catch (const std::exception& e) {
    Log::Warning(std::string("main record not saved: ") + e.what());
    failure = std::current_exception();
  }
  // Has its own try block so that a failed main write does not prevent the backup write.
  try {
    VeltaStorageManager::SaveBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag, text);
    stored = true;
  } catch (const std::exception& e) {
    Log::Warning(std::string("backup record not saved: ") + e.what());
    failure = std::current_exception();
  }
  // One stored copy is enough to count as saved, since a load can use either.
  g_lastSaveFailed = !stored;
  if (!stored) {
    Log::Error("progress not saved; it is tried again at the next save");
    // A full disk gets the storage's own alert; other failures are said above.
    try {
      VeltaStorageManager::IsDiskFull(failure, [] { return std::string("Free some space so that progress can be saved."); });
    } catch (const std::exception&) {
    }
  }
}

std::string GameDataManager::GetGameDataString() { return GameDataToString(GameData()); }

bool GameDataManager::OverWriteGameData(const std::string& dataString) {
  try {
    ::GameData d = StringToGameData(dataString);
    // Parsing and list rebuilding finish on a local record first, so text that fails to read
    // leaves the cache untouched.
    d.PreDeserialize();
    // In place: callers keep references to the record across the call.
    auto& cache = dataCache();
    if (cache)
      *cache = std::move(d);
    else
      cache = std::make_unique<::GameData>(std::move(d));
    return true;
  } catch (const std::exception& e) {
    Log::Warning(std::string("record text not taken: ") + e.what());
    return false;
  }
}
