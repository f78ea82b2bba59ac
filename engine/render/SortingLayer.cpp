/*
 * Keeps one process-wide list of layer names whose index is the draw order. SetLayers makes sure
 * "Default" is in it, and GetLayerValueFromName depends on that for its fallback.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {
std::vector<std::string>& Names() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

const std::vector<std::string>& SortingLayer::layers() { return Names(); }

// A missing "Default" goes to the front, so {"Back", "Front"} puts Front at 2, while {"Back",
// "Default"} is kept as given, with Default at 1.
void SortingLayer::SetLayers(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  Names() = std::move(names);
}

bool SortingLayer::Exists(const std::string& name) {
  return std::find(Names().begin(), Names().end(), name) != Names().end();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  const auto& n = Names();
  auto it = std::find(n.begin(), n.end(), name);
  if (it != n.end()) return static_cast<int>(it - n.begin());
  // Remembers names already reported, so a lookup repeated on every draw logs once. An empty name
  // falls back silently.
  static std::set<std::string> warned;
  if (!name.empty() && warned.insert(name).second) Log::Warning("unknown sorting layer '" + name + "'; using Default");
  return static_cast<int>(std::find(n.begin(), n.end(), "Default") - n.begin());
}

void SortingLayer::LoadSettings(const std::string& root) {
  std::ifstream in(root + "/settings/sorting_layers.json");
  if (!in) return;
  // With exceptions off, malformed JSON gives a discarded value, which fails the is_object test
  // below and leaves the current list in place.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array()) {
    Log::Error("settings/sorting_layers.json: expected {\"layers\": [names]}");
    return;
  }
  std::vector<std::string> names;
  for (const auto& v : j["layers"])
    if (v.is_string()) names.push_back(v.get<std::string>());
  SetLayers(std::move(names));
}
