/*
 * Loads the name table lazily and draws from it. RandomName goes through USNameList, which loads
 * the asset on the first call and has Parse validate the text; any failure surfaces as a
 * std::runtime_error that carries the table's address.
 */
#include "game/toolkit/PersonalNameList.h"

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TextAsset.h"
#include "game/toolkit/ArrayExtensions.h"

std::vector<std::string> PersonalNameList::Parse(const std::string& text) {
  const auto fail = [](const std::string& why) {
    return std::runtime_error(std::string("names table ") + Address + ": " + why);
  };
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // turns into the table's own error.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) throw fail("not JSON");
  if (!j.is_object() || !j.contains("names") || !j["names"].is_array()) throw fail("no \"names\" list");
  std::vector<std::string> names;
  names.reserve(j["names"].size());
  for (const auto& n : j["names"]) {
    if (!n.is_string() || n.get_ref<const std::string&>().empty()) throw fail("a name is not a non-empty text");
    names.push_back(n.get<std::string>());
  }
  if (names.empty()) throw fail("no names");
  return names;
}

const std::vector<std::string>& PersonalNameList::USNameList() {
  // Kept only once read: a failed read is tried again on the next use.
  static std::unique_ptr<const std::vector<std::string>> list;
  if (!list) {
    auto asset = Assets::Load<TextAsset>(Address);
    if (!asset) throw std::runtime_error(std::string("names table ") + Address + " is missing");
    // Parse runs before the assignment, so a throw leaves list null. Once set it is not replaced,
    // and returned references stay valid.
    list = std::make_unique<const std::vector<std::string>>(Parse(asset->text()));
  }
  return *list;
}

const std::string& PersonalNameList::RandomName() { return ArrayExtensions::RandomChoose(USNameList()); }
