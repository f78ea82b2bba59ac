#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Switches of the outside services (platform branch, analytics on or off,
// house-ad failures): members of content/settings/services.json, each
// overridable by an environment variable.
class ServiceSettings {
 public:
  // The environment variable when set and not empty, else the member (a
  // string, bool or number, as text), else nullopt.
  static std::optional<std::string> Find(const std::string& member, const std::string& envVar,
                                         const std::filesystem::path& contentRoot = {});
  // SettingsFile::ParseFlag's words (1/true/yes/on, 0/false/no/off); anything else, or no
  // value, gives fallback.
  static bool Flag(const std::string& member, const std::string& envVar, bool fallback,
                   const std::filesystem::path& contentRoot = {});
};
