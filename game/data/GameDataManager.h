#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/data/GameData.h"

// Loads the saved record once per process and saves it twice: as the entry
// "GameData" of Main_Data and as the preference-store backup
// "Main_Data?tag=GameData". On load the copy with the higher stage wins; a
// missing or damaged main copy falls back to the backup, and a missing or
// damaged backup to a new record. Main thread only.
class GameDataManager {
 public:
  enum class LoadState {
    NoFile = 0,             // Main_Data has no "GameData" entry
    ExistsClashed = 1,      // the storage file could not be read
    DeserializeFailed = 2,  // the entry was found but did not read
    Old = 3,                // not produced
    Succeeded = 4,
  };

  // The record, loaded on first access.
  static ::GameData& GameData();
  static bool IsLoaded();
  static bool ExistsGameData();
  // Stores the cached record in both places; failures are logged, not
  // raised. What is stored never goes back: when the stored record is ahead
  // (another run saved, or a replay played from an older record), the two
  // are merged (Merged) and the cached record stays as it is.
  static void SaveGameData();
  // The last SaveGameData stored neither copy (a full, read-only or missing
  // data folder): the progress lives in memory only. The next save tries again.
  static bool lastSaveFailed();
  // The higher stage wins and the owned skins are a union; the winner keeps
  // its chosen skin and its marks of skins not yet looked at.
  static ::GameData Merged(const ::GameData& ours, const ::GameData& stored);
  // The copy with the higher stage as it is on disk now (not the caches);
  // none when neither reads.
  static std::optional<::GameData> ReadStoredRecord();
  // The record text of the cached record (fresh IV each call).
  static std::string GetGameDataString();
  // Replaces the cached record by one read from a record text, in place, so
  // references to GameData() stay valid; false (and the cached record kept)
  // when the text does not read. Does not save.
  static bool OverWriteGameData(const std::string& dataString);

  // How the last load's main copy went (for tools and tests).
  static LoadState lastLoadState();
  // Forgets the cached record; the next access loads again. For tools and
  // tests.
  static void Unload();

  // Record text <-> record, public for tools: XML, name shortening, cipher.
  static std::string GameDataToString(::GameData& data);
  static ::GameData StringToGameData(const std::string& str);
  // The record's XML as stored, deciphered and with full entry names.
  static std::string DecipherRecordText(const std::string& str);

 private:
  static ::GameData LoadGameData();
  static ::GameData LoadGameDataBackup(LoadState mainLoadState);
  static ::GameData CreateData();
  static std::unique_ptr<::GameData>& dataCache();
};
