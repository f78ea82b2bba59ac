/*
 * Turns away a request the content cannot meet before any stage is played. CheckInputs goes from
 * the folder to the stage table to the skin table, and reads each table only if the chosen mode
 * needs it. Trouble in reading a table or an input file comes out as std::invalid_argument, the
 * same type as a number out of range.
 */
#include "tools/stagecheck/StageCheckInputs.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/ScriptInputSource.h"
#include "game/data/AvatarData.h"
#include "game/data/JsonHelper.h"
#include "game/data/SpreadsheetDataManager.h"
#include "tools/stagecheck/StageTable.h"

namespace {
// LoadData takes no folder, so an engine made for the content root stays in scope while the table
// is read; it is not booted.
std::vector<int> SkinIds(const std::filesystem::path& content) {
  EngineOptions eo;
  eo.contentRoot = content;
  Engine engine(std::move(eo));
  std::vector<int> ids;
  for (const AvatarData& row : JsonHelper::JsonToArray<AvatarData>(SpreadsheetDataManager::LoadData("AvatarData")))
    ids.push_back(row.id);
  return ids;
}
}  // namespace

void CheckInputs(const StageCheckOptions& o) {
  std::error_code ec;
  // Without it every run would boot nothing and read as a lost attempt.
  if (!std::filesystem::is_directory(o.content / "settings", ec))
    throw std::invalid_argument("content folder " + o.content.string() +
                                " is missing or has no settings (use --content DIR or PATHPAW_CONTENT_DIR)");
  if (!o.iconDir.empty() || o.lintSkins) return;
  std::vector<std::string> stages;
  try {
    stages = StagePrefabNames(o.content);
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string("the stage table does not read: ") + e.what());
  }
  std::vector<int> asked = o.only;
  if (o.run > 0) asked.push_back(o.run);
  if (o.solve > 0) asked.push_back(o.solve);
  // Stage numbers count from 1: with 12 stages in the table, 12 passes and 13 throws.
  for (int n : asked)
    if (n > static_cast<int>(stages.size()))
      throw std::invalid_argument("no stage " + std::to_string(n) + ": the table has " + std::to_string(stages.size()));
  // Skins are looked up by id, not compared with a count, so ids may have gaps.
  if (o.run > 0) {
    std::vector<int> skins;
    try {
      skins = SkinIds(o.content);
    } catch (const std::exception& e) {
      throw std::invalid_argument(std::string("the skin table does not read: ") + e.what());
    }
    if (std::find(skins.begin(), skins.end(), o.skin) == skins.end())
      throw std::invalid_argument("no skin " + std::to_string(o.skin) + " in the skin table");
  }
}

std::string ReadInputFile(const std::string& file, const std::string& what) {
  try {
    return ScriptInputSource::ReadFile(file, what);
  } catch (const std::runtime_error& e) {
    throw std::invalid_argument(e.what());
  }
}

void CheckShotFrames(const StageCheckOptions& o, long long lastFrame) {
  // The last frame itself still counts: in a run of 600 frames, 600 passes and 601 throws.
  for (const auto& [frame, file] : o.shots)
    if (frame > lastFrame)
      throw std::invalid_argument("--shot " + std::to_string(frame) + ":" + file.string() + " is past the run's last frame " +
                                  std::to_string(lastFrame) + ": nothing would be written");
}
