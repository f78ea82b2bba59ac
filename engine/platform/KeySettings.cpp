#include "engine/platform/KeySettings.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

fs::path KeySettings::DefaultContentRoot() {
  if (Engine::HasCurrent()) return Engine::Current().contentRoot();
  if (const char* env = std::getenv("PATHPAW_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::is_directory(dir / "content")) return dir / "content";
  return fs::current_path() / "content";
}

std::optional<std::string> KeySettings::Find(const std::string& member, const std::string& envVar,
                                             const fs::path& contentRoot) {
  if (!envVar.empty())
    if (const char* v = std::getenv(envVar.c_str()); v && *v) return std::string(v);
  const fs::path file = (contentRoot.empty() ? DefaultContentRoot() : contentRoot) / "settings" / "keys.json";
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains(member) || !j[member].is_string()) return std::nullopt;
  return j[member].get<std::string>();
}
