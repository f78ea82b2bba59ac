/*
 * Finds a registered row type by C++ type or by name and lets its stored reader parse the JSON
 * text.
 */
#include "game/data/JsonHelper.h"

#include "game/data/AvatarData.h"
#include "game/data/StageData.h"

std::vector<JsonHelper::RowType>& JsonHelper::Registry() {
  static std::vector<RowType> reg;
  static bool builtIn = false;
  if (!builtIn) {
    // Set before registering, because RegisterRowType calls Registry again and would otherwise
    // recurse without end.
    builtIn = true;
    RegisterRowType<AvatarData>("AvatarData");
    RegisterRowType<StageData>("StageData");
  }
  return reg;
}

JsonHelper::Rows JsonHelper::GetJsonArray(std::string_view json, std::type_index type) {
  for (const auto& r : Registry())
    if (r.type == type) return r.read(json);
  // An unregistered type raises here before the JSON is looked at.
  throw JsonValueError(std::string("no row type registered for ") + type.name());
}

JsonHelper::Rows JsonHelper::GetJsonArray(std::string_view json, const std::string& typeName) {
  for (const auto& r : Registry())
    if (r.name == typeName) return r.read(json);
  throw JsonValueError("no row type named \"" + typeName + "\"");
}
