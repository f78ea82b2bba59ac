/*
 * Brings a setting to text whatever its JSON type, so that environment strings and file members go
 * through the same flag parsing.
 */
#include "engine/platform/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsFile.h"

std::optional<std::string> ServiceSettings::Find(const std::string& member, const std::string& envVar,
                                                 const std::filesystem::path& contentRoot) {
  auto v = SettingsFile::Find("services.json", member, envVar, contentRoot);
  if (!v) return std::nullopt;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_boolean()) return std::string(v->get<bool>() ? "true" : "false");
  // The number's JSON text: 1 becomes "1", which Flag reads as on, while 1.0 becomes "1.0" and
  // gives the fallback with a warning.
  if (v->is_number()) return v->dump();
  // Null, arrays and objects count as unset, so Flag falls back silently.
  return std::nullopt;
}

bool ServiceSettings::Flag(const std::string& member, const std::string& envVar, bool fallback,
                           const std::filesystem::path& contentRoot) {
  auto v = Find(member, envVar, contentRoot);
  if (!v) return fallback;
  if (auto flag = SettingsFile::ParseFlag(*v)) return *flag;
  Log::Warning(member + " setting '" + *v + "' is not 1, true, yes or on, or 0, false, no or off; " +
               (fallback ? "on" : "off") + " is used");
  return fallback;
}
