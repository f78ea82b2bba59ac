#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

int main(int argc, char** argv) {
  std::string error;
  auto cmd = CommandLine::Parse({argv + 1, argv + argc}, error);
  if (!cmd) {
    std::fprintf(stderr, "pathpaw: %s\n%s", error.c_str(), CommandLine::Usage());
    return 2;
  }
  if (cmd->help) {
    std::fputs(CommandLine::Usage(), stdout);
    return 0;
  }
  if (cmd->version) {
    std::printf("pathpaw %s\n", PATHPAW_VERSION);
    return 0;
  }
  if (!cmd->dataDir.empty()) setenv("PATHPAW_DATA_DIR", cmd->dataDir.c_str(), 1);

  Engine engine;
  engine.Boot();
  for (long long i = 0; (cmd->frames < 0 || i < cmd->frames) && !engine.quitRequested(); ++i) engine.RunFrame();
  return 0;
}
