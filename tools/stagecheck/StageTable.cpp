/*
 * Looks up what the checks need from the content folder: the prefab names of the stage and skin
 * tables and the recorded solution of a stage. It also reduces a script to its taps and quit line
 * for the attempt without strokes.
 */
#include "tools/stagecheck/StageTable.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "game/data/AvatarData.h"
#include "game/data/JsonHelper.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/data/StageData.h"

std::filesystem::path DefaultContentRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("PATHPAW_CONTENT_DIR"); dir && *dir) return dir;
  return std::filesystem::current_path() / "content";
}

std::vector<std::string> StagePrefabNames(const std::filesystem::path& contentRoot) {
  EngineOptions eo;
  eo.contentRoot = contentRoot;
  // LoadData is given only the table's name, so the engine carries the content root and must live
  // until the rows are read.
  Engine engine(std::move(eo));
  std::vector<std::string> names;
  for (const StageData& row : JsonHelper::JsonToArray<StageData>(SpreadsheetDataManager::LoadData("StageData")))
    names.push_back(row.prefabName);
  return names;
}

std::vector<std::string> SkinPrefabNames(const std::filesystem::path& contentRoot) {
  EngineOptions eo;
  eo.contentRoot = contentRoot;
  Engine engine(std::move(eo));
  std::vector<std::string> names;
  for (const AvatarData& row : JsonHelper::JsonToArray<AvatarData>(SpreadsheetDataManager::LoadData("AvatarData")))
    names.push_back(row.prefabName);
  return names;
}

std::string ReadSolution(const std::filesystem::path& contentRoot, const std::string& prefabName) {
  std::ifstream in(contentRoot / "Solutions" / (prefabName + ".txt"), std::ios::binary);
  // A missing file and an empty one look the same to callers.
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithoutStrokes(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find returns npos and substr takes the whole line.
    std::string body = line.substr(0, line.find('#'));
    std::istringstream words(body);
    std::string when, action;
    if (!(words >> when >> action)) continue;
    if (action == "tap" || action == "quit") out << body << "\n";
  }
  return out.str();
}
