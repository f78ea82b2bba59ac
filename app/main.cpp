#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/CommandLine.h"
#include "app/GameHost.h"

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

  try {
    GameHostOptions options;
    options.headless = cmd->headless;
    options.inputScript = cmd->inputScript;
    options.recordFile = cmd->recordScript;
    GameHost host(options);
    host.Boot();
    Engine& engine = host.engine();
    for (long long i = 0; (cmd->frames < 0 || i < cmd->frames) && !engine.quitRequested(); ++i) {
      if (!cmd->screenshot.empty() && i + 1 == cmd->frames) host.RequestScreenshot(cmd->screenshot);
      if (!host.RunFrame()) {
        std::fprintf(stderr, "pathpaw: %s\n", host.error().c_str());
        return 3;
      }
    }
    engine.Quit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pathpaw: %s\n", e.what());
    return 1;
  }
  return 0;
}
