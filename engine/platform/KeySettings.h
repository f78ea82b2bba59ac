#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Keys and host names are settings: a member of content/settings/keys.json,
// overridable by an environment variable. None of them is a literal in
// code, and their values are never logged.
class KeySettings {
 public:
  // The environment variable when set and not empty, else the string member
  // of keys.json under contentRoot (empty: SettingsFile's default root).
  // nullopt when neither has it.
  static std::optional<std::string> Find(const std::string& member, const std::string& envVar,
                                         const std::filesystem::path& contentRoot = {});
};
