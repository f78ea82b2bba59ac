/*
 * Turns the command line into an exit status: parse errors go to stderr, help and version text to
 * stdout, and anything else is handed to RunGame.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Run.h"

int main(int argc, char** argv) {
  std::string error;
  auto cmd = CommandLine::Parse({argv + 1, argv + argc}, error);
  if (!cmd) {
    std::fprintf(stderr, "pathpaw: %s\nrun 'pathpaw --help' for the options\n", error.c_str());
    return ExitCode::Usage;
  }
  if (cmd->help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return ExitCode::Ok;
  }
  if (cmd->version) {
    std::printf("pathpaw %s\n", PATHPAW_VERSION);
    return ExitCode::Ok;
  }
  return RunGame(*cmd);
}
