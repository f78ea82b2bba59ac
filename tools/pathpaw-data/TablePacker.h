#pragma once
#include <filesystem>
#include <string>

// Checks the plain table sources and writes them enciphered under the
// addresses the game reads: <out>/AvatarData, <out>/StageData, <out>/DownloadDate.
class TablePacker {
 public:
  // Throws std::runtime_error naming the file and the row for bad sources.
  static void Pack(const std::filesystem::path& sources, const std::filesystem::path& out, const std::string& keyText);
  // The checks alone; returns the compact JSON to encipher.
  static std::string CheckAvatarTable(const std::string& json);
  static std::string CheckStageTable(const std::string& json);
};
