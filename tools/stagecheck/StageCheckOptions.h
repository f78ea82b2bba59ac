#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What stagecheck was asked to do (see main.cpp for the modes).
struct StageCheckOptions {
  std::filesystem::path content;
  std::vector<int> only;
  bool lint = true, verbose = false, keepGoing = false, sweep = false;
  int run = 0, skin = 1, width = 540, height = 960;
  long long frames = 0;
  std::string script;
  std::vector<std::pair<long long, std::filesystem::path>> shots;
  std::vector<std::string> skins;
  bool lintSkins = false;
  int solve = 0;
  std::string planFile, outFile, iconDir;
  int iconSize = 256;
  std::string sheetFile;

  static constexpr int MaxSide = 8192;  // screens and icons, in pixels

  // Throws std::invalid_argument naming the flag and the value it refused.
  static StageCheckOptions Parse(const std::vector<std::string>& args, std::filesystem::path defaultContent);
};
