#include "app/Run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace {
void Complain(const std::string& text) { std::fprintf(stderr, "pathpaw: %s\n", text.c_str()); }

// Writes the last frame read back; false (and said) when it cannot.
bool WriteScreenshot(const FrameImage* frame, const std::string& file) {
  if (!frame || frame->empty()) {
    Complain("no frame was drawn for the screenshot " + file);
    return false;
  }
  if (!WritePNG(file, frame->width, frame->height, frame->pixels)) {
    Complain("cannot write the screenshot " + file);
    return false;
  }
  return true;
}
}  // namespace

int RunGame(const CommandLine& cmd) {
  if (!cmd.dataDir.empty()) setenv("PATHPAW_DATA_DIR", cmd.dataDir.c_str(), 1);
  Log::SetEchoLevel(cmd.verbose ? LogLevel::Debug : LogLevel::Info);
  const auto logFile = DataFolder::Path() / "pathpaw.log";
  if (!Log::OpenFile(logFile)) Log::Warning("cannot open the log file " + logFile.string());

  int status = ExitCode::Ok;
  try {
    GameHostOptions options;
    options.headless = cmd.headless;
    options.inputScript = cmd.inputScript;
    options.recordFile = cmd.recordScript;
    options.width = cmd.width;
    options.height = cmd.height;
    GameHost host(options);
    host.Boot();
    Engine& engine = host.engine();
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    const bool shoot = !cmd.screenshot.empty();
    bool ran = false;
    for (long long i = 0; (cmd.frames < 0 || i < cmd.frames) && !engine.quitRequested(); ++i) {
      // Every frame is read back, so whatever ends the run the last one is kept.
      if (shoot && render) render->RequestFrameCapture();
      ran = true;
      if (!host.RunFrame()) {
        Complain(host.error());
        status = ExitCode::ReplayDrift;
        break;
      }
    }
    if (shoot && ran && !WriteScreenshot(render ? &render->capturedFrame() : nullptr, cmd.screenshot))
      status = ExitCode::Error;
    engine.Quit();
  } catch (const std::exception& e) {
    Complain(e.what());
    status = ExitCode::Error;
  }
  Log::CloseFile();
  return status;
}
