/*
 * Looks a key up through SettingsFile::Find and passes on string values only; a number, bool or
 * null member counts as absent.
 */
#include "engine/platform/KeySettings.h"

#include "engine/platform/SettingsFile.h"

std::optional<std::string> KeySettings::Find(const std::string& member, const std::string& envVar,
                                             const std::filesystem::path& contentRoot) {
  auto v = SettingsFile::Find("keys.json", member, envVar, contentRoot);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}
