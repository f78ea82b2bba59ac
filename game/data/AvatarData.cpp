/*
 * Builds a skin's template addresses from its prefab name and compares its unlock value with the
 * stage in the game data.
 */
#include "game/data/AvatarData.h"

#include "game/data/GameData.h"
#include "game/data/TemplateAddress.h"

std::string AvatarData::AvatarPrefabPath() const { return "Skins/" + prefabName + TemplateSuffix; }
std::string AvatarData::MirroredAvatarPrefabPath() const { return "Skins/" + prefabName + "Left" + TemplateSuffix; }
std::string AvatarData::AvatarIconPrefabPath() const { return "SkinIcons/" + prefabName + TemplateSuffix; }

// The comparison is strict: with value 10, stage 10 does not pass and stage 11 does. Before "::"
// only the enum is considered, so the method of the same name does not hide it.
bool AvatarData::CheckGetAvatar(const GameData& gameData) const {
  return AcquisitionCondition() == AcquisitionCondition::Stage && value < gameData.stage;
}

float AvatarData::GetAcquisitionConditionProgress(const GameData& gameData) const {
  if (AcquisitionCondition() != AcquisitionCondition::Stage) return -1.0f;
  // A value of 0 gives inf (or NaN at stage 0), as float division does.
  return static_cast<float>(gameData.stage) / static_cast<float>(value);
}

std::string AvatarData::GetAcquisitionConditionProgressText(const GameData& gameData) const {
  if (AcquisitionCondition() != AcquisitionCondition::Stage) return {};
  return std::to_string(gameData.stage) + "/" + std::to_string(value);
}
