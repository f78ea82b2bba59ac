#pragma once
#include <optional>
#include <string>
#include <vector>

// Exit statuses of the pathpaw executable.
namespace ExitCode {
constexpr int Ok = 0;
constexpr int Error = 1;        // the run failed (content, files, a screenshot that did not write)
constexpr int Usage = 2;        // the command line was not understood
constexpr int ReplayDrift = 3;  // a replay's checkpoint did not match
}  // namespace ExitCode

// What the pathpaw executable was asked to do.
struct CommandLine {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool verbose = false;   // debug lines to stderr as well as to the log file
  long long frames = -1;  // -1: until the window closes (headless: required)
  int width = 540;        // window, and headless screen, in pixels
  int height = 960;
  std::string dataDir;
  std::string screenshot;
  std::string inputScript;
  std::string recordScript;
  std::string audioOut;  // WAV file of the mixed sound

  static constexpr int MinSide = 16;
  static constexpr int MaxSide = 8192;

  // Null with error set when the arguments are not understood.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  // Options, exit statuses and environment variables.
  static std::string Usage();
};
