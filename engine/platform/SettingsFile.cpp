/*
 * Finds and parses the settings files for the other settings classes. Find tries the environment
 * first and goes to Read only when that gives nothing; Read locates the file through
 * DefaultContentRoot unless the caller names a root. Files are read anew on each call, so edits
 * take effect without a restart.
 */
#include "engine/platform/SettingsFile.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

fs::path SettingsFile::DefaultContentRoot() {
  if (Engine::HasCurrent()) return Engine::Current().contentRoot();
  if (const char* env = std::getenv("PATHPAW_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  // For /opt/game/bin/app this tries /opt/game/bin/content, /opt/game/content and /opt/content,
  // then stops before the root. Where /proc/self/exe can't be read, the working directory decides.
  if (!ec)
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::is_directory(dir / "content")) return dir / "content";
  return fs::current_path() / "content";
}

std::optional<nlohmann::json> SettingsFile::Read(const std::string& name, const fs::path& contentRoot) {
  const fs::path file = (contentRoot.empty() ? DefaultContentRoot() : contentRoot) / "settings" / name;
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  // The false turns parse exceptions off, so broken text yields a discarded value, which Find
  // treats like a missing file.
  return nlohmann::json::parse(*text, nullptr, false);
}

std::optional<nlohmann::json> SettingsFile::Find(const std::string& name, const std::string& member,
                                                 const std::string& envVar, const fs::path& contentRoot) {
  // The variable's text stays a JSON string even when it says 1 or true, so callers that want a
  // flag must parse it.
  if (!envVar.empty())
    if (const char* v = std::getenv(envVar.c_str()); v && *v) return nlohmann::json(v);
  auto j = Read(name, contentRoot);
  if (!j || !j->is_object()) return std::nullopt;
  auto it = j->find(member);
  if (it == j->end()) return std::nullopt;
  return *it;
}

std::optional<bool> SettingsFile::ParseFlag(std::string_view text) {
  std::string t(text);
  // tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
  if (t == "0" || t == "false" || t == "no" || t == "off") return false;
  return std::nullopt;
}
