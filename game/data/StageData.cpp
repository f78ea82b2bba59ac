/*
 * Builds the address of a stage's template from its row.
 */
#include "game/data/StageData.h"

#include "game/data/TemplateAddress.h"

std::string StageData::StagePrefabPath() const { return "Stages/" + prefabName + TemplateSuffix; }
