#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The player's saved progress. Written as a data contract named "GameData"
// (see DataContract.h); the contract member names are short on purpose and
// have a gap at 3 and 4 that stored records rely on.
class GameData {
 public:
  // A new record: created now, version Const::DefaultAppVersion, stage 1, skin 1.
  GameData();

  int64_t beginPlayTime = 0;                     // "Data0", date-time binary (UTC)
  std::optional<std::string> lastPlayedVersion;  // "Data1"
  int64_t lastPlayTime = 0;                      // "Data2", creation time; never updated
  int stage = 0;                                 // "Data5", stage to play next
  int coin = 0;                                  // "Data6", unused
  int skinId = 0;                                // "Data7", chosen skin
  std::vector<int> skinIdList;                   // owned skins, in the order gained
  std::vector<int> newSkinIdList;                // owned skins not yet looked at

  void AddSkin(int id);
  bool HasSkin(int id) const;
  void ChangeSkin(int id);
  bool CheckNewSkin(int id) const;
  bool CheckAllNewSkin() const;
  // Arrays from lists (before writing) and lists from arrays (after reading;
  // skin 1 is always owned afterwards).
  void PreSerialize();
  void PreDeserialize();
  void OnDeserialized() { PreDeserialize(); }

  const std::optional<std::vector<int>>& skinIdArray() const { return skinIdArray_; }
  const std::optional<std::vector<int>>& newSkinIdArray() const { return newSkinIdArray_; }

  // The current UTC time as a date-time binary value: 100 ns ticks since
  // 0001-01-01 in the low 62 bits, kind UTC (01) in the top two.
  static int64_t UtcNowBinary();
  static int64_t ToDateTimeBinary(int64_t unixNanoseconds);

  static constexpr const char* ContractName = "GameData";
  template <class V>
  static void DataMembers(V& v) {
    v("Data0", &GameData::beginPlayTime);
    v("Data1", &GameData::lastPlayedVersion);
    v("Data2", &GameData::lastPlayTime);
    v("Data5", &GameData::stage);
    v("Data6", &GameData::coin);
    v("Data7", &GameData::skinId);
    v("Data8", &GameData::skinIdArray_);
    v("Data9", &GameData::newSkinIdArray_);
  }

  // Reading a record from text starts from zeros, not from the constructor.
  struct Blank {};
  explicit GameData(Blank) {}

 private:
  void RemoveNewSkin(int id);
  std::optional<std::vector<int>> skinIdArray_;     // "Data8"
  std::optional<std::vector<int>> newSkinIdArray_;  // "Data9"
};
