#pragma once
#include <string>

// One stage row of the "StageData" table.
class StageData {
 public:
  int id = 0;
  std::string prefabName;

  // "Stages/<prefabName>": the stage template.
  std::string StagePrefabPath() const;

  template <class F>
  static void JsonFields(F& f) {
    f("id", &StageData::id);
    f("prefabName", &StageData::prefabName);
  }
};
