/*
 * Keeps one game record in memory, fills it from storage on first access and writes it back on
 * request. Saving turns the record into XML, shortens entry names and encrypts the result; loading
 * undoes these steps in reverse. When the main copy reads, the backup is read as well and the two
 * compete by stage. Read failures are logged and end in a fallback record.
 */
#include "game/data/GameDataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AesStringCipher.h"
#include "engine/platform/BuildInfo.h"
#include "game/data/CipherKey.h"
#include "game/data/Const.h"
#include "game/data/StringExtensions.h"
#include "game/data/VeltaStorageManager.h"

namespace {
GameDataManager::LoadState g_lastLoadState = GameDataManager::LoadState::NoFile;

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is not scanned again. An empty
  // from would match at every position and never finish, so callers must pass a non-empty one.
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
void Lengthen(std::string& xml) {
  ReplaceAll(xml, "KVOii", "KeyValueOfintint");
  ReplaceAll(xml, "KVOil", "KeyValueOfintlong");
  ReplaceAll(xml, "KVOiIF", "KeyValueOfintInfiniteFloat");
}
}  // namespace

// An empty pointer means nothing is loaded; it is returned by reference so that callers can fill
// or reset it.
std::unique_ptr<GameData>& GameDataManager::dataCache() {
  static std::unique_ptr<::GameData> cache;
  return cache;
}

GameData& GameDataManager::GameData() {
  auto& cache = dataCache();
  if (!cache) cache = std::make_unique<::GameData>(LoadGameData());
  return *cache;
}

bool GameDataManager::IsLoaded() { return dataCache() != nullptr; }

void GameDataManager::Unload() { dataCache().reset(); }

GameDataManager::LoadState GameDataManager::lastLoadState() { return g_lastLoadState; }

bool GameDataManager::ExistsGameData() {
  return VeltaStorageManager::Exists(VeltaStorageFilename::Main_Data, Const::GameDataTag) ||
         VeltaStorageManager::ExistsBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag);
}

std::string GameDataManager::GameDataToString(::GameData& data) {
  // The XML takes its skin members from the arrays, not the lists, so the arrays must be refreshed
  // first.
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
  if (!data) throw DataContractError("the record text holds no record (nil root)");
  return std::move(*data);
}

GameData GameDataManager::CreateData() {
  ::GameData d;
  d.lastPlayedVersion = BuildInfo::version();
  return d;
}

GameData GameDataManager::LoadGameDataBackup(LoadState) {
  try {
    if (VeltaStorageManager::ExistsBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag))
      return StringToGameData(VeltaStorageManager::LoadBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag));
  } catch (const std::exception& e) {
    // An unreadable backup is treated like a missing one and falls through to CreateData.
    Log::Warning(std::string("backup record unreadable: ") + e.what());
  }
  return CreateData();
}

GameData GameDataManager::LoadGameData() {
  // The state is set ahead of each step that may throw, so the catch block sees which one failed:
  // ExistsClashed while looking for the entry, DeserializeFailed while loading or decoding it.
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
      // On a tie the main copy wins: 5 against 7 takes the backup, 5 against 5 the main. A missing
      // backup arrives as a new record at stage 1, so it cannot beat a main copy at stage 1 or
      // above.
      result = main.stage < backup.stage ? std::move(backup) : std::move(main);
    }
  } catch (const std::exception& e) {
    Log::Warning(std::string("main record unreadable, using the backup: ") + e.what());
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

void GameDataManager::SaveGameData() {
  std::string text;
  try {
    // The text is built before any write, so a failure here leaves both stored copies as they
    // were.
    text = GetGameDataString();
  } catch (const std::exception& e) {
    Log::Error(std::string("record not saved: ") + e.what());
    return;
  }
  try {
    VeltaStorageManager::Save(VeltaStorageFilename::Main_Data, Const::GameDataTag, text);
  } catch (const std::exception& e) {
    Log::Warning(std::string("main record not saved: ") + e.what());
  }
  // A separate try lets the backup be written even when the main save failed.
  try {
    VeltaStorageManager::SaveBackup(VeltaStorageFilename::Main_Data, Const::GameDataTag, text);
  } catch (const std::exception& e) {
    Log::Warning(std::string("backup record not saved: ") + e.what());
  }
}

std::string GameDataManager::GetGameDataString() { return GameDataToString(GameData()); }

bool GameDataManager::OverWriteGameData(const std::string& dataString) {
  try {
    ::GameData d = StringToGameData(dataString);
    // Rebuilds the lists before the cache is touched, so a throw up to here leaves the current
    // record whole.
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
