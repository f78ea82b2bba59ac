#pragma once
#include <optional>
#include <string>
#include <vector>

// What the pathpaw executable was asked to do.
struct CommandLine {
  bool headless = false;
  bool help = false;
  bool version = false;
  long long frames = -1;  // -1: until the window closes (headless: required)
  std::string dataDir;
  std::string screenshot;
  std::string inputScript;
  std::string recordScript;

  // Null with error set when the arguments are not understood.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
