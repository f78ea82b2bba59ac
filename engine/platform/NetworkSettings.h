#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Network settings of content/settings/network.json, each overridable by the
// environment:
//   ntpServers   PATHPAW_NTP_SERVERS  host names, comma separated, asked in order
//   ntpPort      PATHPAW_NTP_PORT     UDP port of the time servers
//   forceOffline PATHPAW_OFFLINE      1/true/yes: report no internet at all
// A value that does not parse is logged and the previous one kept.
struct NetworkSettings {
  std::vector<std::string> ntpServers;
  uint16_t ntpPort = 123;
  bool forceOffline = false;

  // contentRoot empty: the running engine's content root, else $PATHPAW_CONTENT_DIR.
  static NetworkSettings Load(const std::filesystem::path& contentRoot = {});
};
