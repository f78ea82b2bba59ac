#pragma once
#include <string>

#include "game/data/AcquisitionCondition.h"
#include "game/toolkit/ChooseData.h"

class GameData;

// One skin row of the "AvatarData" table.
class AvatarData : public ChooseData {
 public:
  int id = 0;
  int nameId = 0;
  std::string prefabName;
  int value = 0;  // condition Stage: cleared stages that unlock the skin
  bool silhouette = false;
  int acquisitionCondition = 0;

  static constexpr int AcquisitionConditionTextFormatId = 3000;

  ::AcquisitionCondition AcquisitionCondition() const {
    return static_cast<::AcquisitionCondition>(acquisitionCondition);
  }
  // "Skins/<prefabName>": the vehicle template in this skin.
  std::string AvatarPrefabPath() const;
  // "Skins/<prefabName>Left": the same vehicle mirrored, for leftward courses.
  std::string MirroredAvatarPrefabPath() const;
  // "SkinIcons/<prefabName>": the skin's icon template.
  std::string AvatarIconPrefabPath() const;

  // Condition Stage and at least `value` stages cleared (value < stage).
  bool CheckGetAvatar(const GameData& gameData) const;
  // Condition Stage: stage / value, unclamped; otherwise -1.
  float GetAcquisitionConditionProgress(const GameData& gameData) const;
  // Condition Stage: "<stage>/<value>"; otherwise empty.
  std::string GetAcquisitionConditionProgressText(const GameData& gameData) const;

  template <class F>
  static void JsonFields(F& f) {
    f("ratio", &AvatarData::ratio);
    f("id", &AvatarData::id);
    f("nameId", &AvatarData::nameId);
    f("prefabName", &AvatarData::prefabName);
    f("value", &AvatarData::value);
    f("silhouette", &AvatarData::silhouette);
    f("acquisitionCondition", &AvatarData::acquisitionCondition);
  }
};
