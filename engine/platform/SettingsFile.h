#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The settings files of content/settings (keys, services, network): JSON
// objects whose members an environment variable may override. The one
// reader behind every kind of setting.
class SettingsFile {
 public:
  // The running engine's content root, else $PATHPAW_CONTENT_DIR, else the
  // content folder nearest above the executable.
  static std::filesystem::path DefaultContentRoot();
  // content/settings/<name> parsed; nullopt when it is missing or cannot be
  // read. A text that is no JSON comes back as a discarded value.
  static std::optional<nlohmann::json> Read(const std::string& name, const std::filesystem::path& contentRoot = {});
  // The environment variable when set and not empty (as a JSON string),
  // else the object's member; nullopt when neither has it.
  static std::optional<nlohmann::json> Find(const std::string& name, const std::string& member,
                                            const std::string& envVar,
                                            const std::filesystem::path& contentRoot = {});
  // 1/true/yes/on and 0/false/no/off in any case; nullopt for anything else.
  static std::optional<bool> ParseFlag(std::string_view text);
};
