/*
 * Works out where the app keeps its data, taking the first usable source in a fixed order.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {
const char* NonEmptyEnv(const char* name) {
  // A variable set to nothing counts as unset, so it falls through to the next choice.
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
}  // namespace

std::filesystem::path DataFolder::Path() {
  if (const char* dir = NonEmptyEnv("PATHPAW_DATA_DIR")) return dir;
  // The XDG spec says relative values are invalid and must be ignored.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "pathpaw";
  const char* home = NonEmptyEnv("HOME");
  if (!home) {
    // Without HOME the user's password entry supplies the home folder; if that fails too, the
    // current folder is used.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
  }
  if (!home) return std::filesystem::current_path() / ".pathpaw";
  return std::filesystem::path(home) / ".local" / "share" / "pathpaw";
}
