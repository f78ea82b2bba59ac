/*
 * Reads a JSON name table into a map from numeric id to display name and answers lookups from it.
 * The first lookup loads the text asset, parses it and fills one cache that later lookups share
 * until Unload clears it. Bad entries are logged and skipped one by one, so the good ones still
 * load.
 */
#include "game/skins/SkinNameTable.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
std::optional<std::unordered_map<int, std::string>>& Cache() {
  static std::optional<std::unordered_map<int, std::string>> table;
  return table;
}
}  // namespace

std::unordered_map<int, std::string> SkinNameTable::Parse(const std::string& text, const std::string& where) {
  std::unordered_map<int, std::string> out;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("names") || !j["names"].is_object()) {
    Log::Error(where + ": not a skin name table ({\"names\": {\"<nameId>\": \"<name>\"}})");
    return out;
  }
  for (const auto& [key, value] : j["names"].items()) {
    size_t used = 0;
    int id = 0;
    try {
      id = std::stoi(key, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stoi stops at the first non-digit: "12ab" gives 12 with used 2, not 4, and is refused. An
    // empty key throws and leaves used equal to its size 0, hence the separate test.
    if (used != key.size() || key.empty() || !value.is_string()) {
      Log::Error(where + ": entry \"" + key + "\" is not a number with a name");
      continue;
    }
    out[id] = value.get<std::string>();
  }
  return out;
}

const std::unordered_map<int, std::string>& SkinNameTable::Table() {
  auto& cache = Cache();
  if (!cache) {
    // Stored empty before the load, so a failed load is not tried again on each lookup.
    cache.emplace();
    if (Engine::HasCurrent())
      if (auto text = Engine::Current().assets().Load<TextAsset>(Address)) *cache = Parse(text->text(), Address);
  }
  return *cache;
}

std::string SkinNameTable::NameOf(int nameId, const std::string& fallback) {
  const auto& t = Table();
  auto it = t.find(nameId);
  return it == t.end() ? fallback : it->second;
}

void SkinNameTable::Unload() { Cache().reset(); }
