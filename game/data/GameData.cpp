/*
 * Builds new save records, stamps their times and keeps the lists of owned and unseen skins. Skin
 * changes work on the plain lists, while the stored form uses separate optional arrays.
 * PreSerialize has to run before writing and PreDeserialize after reading, or the two drift apart.
 */
#include "game/data/GameData.h"

#include <algorithm>
#include <chrono>

#include "game/data/Const.h"

namespace {
// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kKindUtc = int64_t(1) << 62;
}  // namespace

int64_t GameData::ToDateTimeBinary(int64_t unixNanoseconds) {
  // Dividing by 100 turns nanoseconds into ticks, so one second adds 10,000,000.
  const int64_t ticks = kUnixEpochTicks + unixNanoseconds / 100;
  return ticks | kKindUtc;
}

int64_t GameData::UtcNowBinary() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return ToDateTimeBinary(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

GameData::GameData()
    : beginPlayTime(UtcNowBinary()),
      lastPlayedVersion(Const::DefaultAppVersion),
      lastPlayTime(beginPlayTime),
      stage(1),
      coin(0),
      skinId(Const::DefaultSkinId) {}

void GameData::AddSkin(int id) {
  if (HasSkin(id)) return;
  skinIdList.push_back(id);
  // Ids below 2 are not flagged, so the skin 1 that PreDeserialize grants does not show up as new.
  if (id >= 2) newSkinIdList.push_back(id);
}

bool GameData::HasSkin(int id) const { return std::find(skinIdList.begin(), skinIdList.end(), id) != skinIdList.end(); }

void GameData::ChangeSkin(int id) {
  skinId = id;
  RemoveNewSkin(id);
}

bool GameData::CheckNewSkin(int id) const {
  return std::find(newSkinIdList.begin(), newSkinIdList.end(), id) != newSkinIdList.end();
}

bool GameData::CheckAllNewSkin() const { return !newSkinIdList.empty(); }

void GameData::RemoveNewSkin(int id) {
  if (!CheckNewSkin(id)) return;
  newSkinIdList.erase(std::find(newSkinIdList.begin(), newSkinIdList.end(), id));
}

void GameData::PreSerialize() {
  skinIdArray_ = skinIdList;
  newSkinIdArray_ = newSkinIdList;
}

void GameData::PreDeserialize() {
  // A nil array becomes an empty list; stored skins 3 and 2 end up as 3, 2, 1.
  skinIdList = skinIdArray_.value_or(std::vector<int>{});
  newSkinIdList = newSkinIdArray_.value_or(std::vector<int>{});
  AddSkin(1);
}
