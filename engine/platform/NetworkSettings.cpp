/*
 * Builds the settings in layers: the struct's defaults, then network.json, then the environment.
 * Each layer writes a field only after accepting its own value, so a refused one leaves the
 * earlier layer's in place. Load keeps no settings between calls; only the set of messages already
 * reported outlives it.
 */
#include "engine/platform/NetworkSettings.h"

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SettingsFile.h"

namespace {
// A variable set to nothing counts as unset, so it cannot blank out a value from the file.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The settings are read again by every check; a setting that is wrong is
// said once per run, not at every read.
void ReportOnce(const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> said;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The whole text is the key, so a setting that goes wrong in a different way is reported
    // again.
    if (!said.insert(text).second) return;
  }
  Log::Error(text);
}

bool ParsePort(const std::string& text, uint16_t& out) {
  unsigned v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be digits in range: "80x", " 80" and "65536" fail. On failure out keeps
  // its value, which lets Load pass s.ntpPort directly.
  if (ec != std::errc() || p != text.data() + text.size() || v == 0 || v > 65535) return false;
  out = static_cast<uint16_t>(v);
  return true;
}

std::vector<std::string> SplitHosts(const std::string& text) {
  std::vector<std::string> hosts;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    const auto b = part.find_first_not_of(" \t"), e = part.find_last_not_of(" \t");
    // Blank parts are skipped: "a, ,b" gives a and b.
    if (b != std::string::npos) hosts.push_back(part.substr(b, e - b + 1));
  }
  return hosts;
}
}  // namespace

NetworkSettings NetworkSettings::Load(const std::filesystem::path& contentRoot) {
  NetworkSettings s;
  if (auto read = SettingsFile::Read("network.json", contentRoot)) {
    const nlohmann::json& j = *read;
    if (!j.is_object()) {
      ReportOnce("settings/network.json is not a JSON object");
    } else {
      if (auto it = j.find("ntpServers"); it != j.end() && it->is_array()) {
        for (const auto& h : *it)
          if (h.is_string() && !h.get<std::string>().empty()) s.ntpServers.push_back(h.get<std::string>());
      }
      if (auto it = j.find("ntpPort"); it != j.end()) {
        if (it->is_number_unsigned() && it->get<unsigned>() >= 1 && it->get<unsigned>() <= 65535)
          s.ntpPort = static_cast<uint16_t>(it->get<unsigned>());
        else
          ReportOnce("settings/network.json: ntpPort must be a port number from 1 to 65535, not " + it->dump());
      }
      if (auto it = j.find("forceOffline"); it != j.end() && it->is_boolean()) s.forceOffline = it->get<bool>();
    }
  }
  if (const char* v = Env("PATHPAW_NTP_SERVERS")) {
    auto hosts = SplitHosts(v);
    // The variable replaces the file's list as a whole; one such as "," names no host and leaves
    // that list alone.
    if (hosts.empty())
      ReportOnce("PATHPAW_NTP_SERVERS must name at least one host, not '" + std::string(v) + "'");
    else
      s.ntpServers = std::move(hosts);
  }
  if (const char* v = Env("PATHPAW_NTP_PORT"); v && !ParsePort(v, s.ntpPort))
    ReportOnce("PATHPAW_NTP_PORT must be a port number from 1 to 65535, not '" + std::string(v) + "'");
  if (const char* v = Env("PATHPAW_OFFLINE")) {
    // An explicit false counts too, so 0 here turns off a forceOffline set in the file.
    if (auto flag = SettingsFile::ParseFlag(v))
      s.forceOffline = *flag;
    else
      ReportOnce("PATHPAW_OFFLINE must be 1, true, yes or on, or 0, false, no or off, not '" + std::string(v) + "'");
  }
  return s;
}
