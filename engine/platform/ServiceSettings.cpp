#include "engine/platform/ServiceSettings.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/KeySettings.h"

namespace fs = std::filesystem;

std::optional<std::string> ServiceSettings::Find(const std::string& member, const std::string& envVar,
                                                 const fs::path& contentRoot) {
  if (!envVar.empty())
    if (const char* v = std::getenv(envVar.c_str()); v && *v) return std::string(v);
  const fs::path file = (contentRoot.empty() ? KeySettings::DefaultContentRoot() : contentRoot) / "settings" /
                        "services.json";
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains(member)) return std::nullopt;
  const auto& v = j[member];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return std::string(v.get<bool>() ? "true" : "false");
  if (v.is_number()) return v.dump();
  return std::nullopt;
}

bool ServiceSettings::Flag(const std::string& member, const std::string& envVar, bool fallback,
                           const fs::path& contentRoot) {
  auto v = Find(member, envVar, contentRoot);
  if (!v) return fallback;
  if (*v == "true" || *v == "1" || *v == "on" || *v == "yes") return true;
  if (*v == "false" || *v == "0" || *v == "off" || *v == "no") return false;
  return fallback;
}
