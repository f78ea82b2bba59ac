#pragma once
#include <filesystem>

// The app's persistent data folder: $PATHPAW_DATA_DIR, else
// $XDG_DATA_HOME/pathpaw, else ~/.local/share/pathpaw. Read from the
// environment on every call, so a test or tool can point it elsewhere.
// The folder is not created here; writers create it when they first write.
class DataFolder {
 public:
  static std::filesystem::path Path();
};
