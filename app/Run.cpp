#include "app/Run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "game/data/GameDataManager.h"

namespace {
// $TMPDIR when it names a folder, else /tmp (an empty or wrong TMPDIR is
// passed over with a warning rather than failing the run).
std::filesystem::path TempFolder() {
  const char* env = std::getenv("TMPDIR");
  std::error_code ec;
  if (env && *env && std::filesystem::is_directory(env, ec)) return env;
  if (env) Log::Warning(std::string("TMPDIR '") + env + "' is not a folder; using /tmp");
  return "/tmp";
}

// A data folder of the run's own, removed afterwards: a script or replay
// never reads or changes the player's saved data unless --data-dir says so.
class ScratchDataFolder {
 public:
  ScratchDataFolder() {
    std::string tmpl = (TempFolder() / "pathpaw-replay-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch data folder in " + tmpl);
    path_ = tmpl;
    if (const char* old = std::getenv("PATHPAW_DATA_DIR")) previous_ = old;
    setenv("PATHPAW_DATA_DIR", path_.c_str(), 1);
  }
  ~ScratchDataFolder() {
    if (previous_)
      setenv("PATHPAW_DATA_DIR", previous_->c_str(), 1);
    else
      unsetenv("PATHPAW_DATA_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

 private:
  std::filesystem::path path_;
  std::optional<std::string> previous_;
};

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
  QuitSignals::Install();
  QuitSignals::Clear();
  if (!cmd.dataDir.empty()) setenv("PATHPAW_DATA_DIR", cmd.dataDir.c_str(), 1);
  Log::SetEchoLevel(cmd.verbose ? LogLevel::Debug : LogLevel::Info);
  int status = ExitCode::Ok;
  try {
    std::optional<ScratchDataFolder> scratch;
    if (!cmd.inputScript.empty() && cmd.dataDir.empty()) scratch.emplace();
    // Two runs on one folder would save over each other's progress: the
    // second one says so and leaves. A folder that cannot take the lock
    // file cannot take saves either; that is reported when a save fails.
    DataFolderLock lock(DataFolder::Path());
    if (lock.state() == DataFolderLock::State::Busy)
      throw std::runtime_error("the data folder " + DataFolder::Path().string() +
                               " is in use by another pathpaw; close it first (or use another --data-dir)");
    if (lock.state() == DataFolderLock::State::Unavailable) Log::Warning(lock.error());
    const auto logFile = DataFolder::Path() / "pathpaw.log";
    if (!Log::OpenFile(logFile)) Log::Warning("cannot open the log file " + logFile.string());

    GameHostOptions options;
    options.headless = cmd.headless;
    options.inputScript = cmd.inputScript;
    options.recordFile = cmd.recordScript;
    options.audioOut = cmd.audioOut;
    options.width = cmd.width;
    options.height = cmd.height;
    GameHost host(options);
    host.Boot();
    Engine& engine = host.engine();
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    const bool shoot = !cmd.screenshot.empty();
    bool ran = false;
    for (long long i = 0; (cmd.frames < 0 || i < cmd.frames) && !engine.quitRequested(); ++i) {
      // A quit signal ends the run as closing the window does: quitting saves.
      if (QuitSignals::Pending()) break;
      // Every frame is read back, so whatever ends the run the last one is kept.
      if (shoot && render) render->RequestFrameCapture();
      ran = true;
      if (!host.RunFrame()) {
        Complain(host.error());
        status = host.drifted() ? ExitCode::ReplayDrift : ExitCode::Error;
        break;
      }
    }
    if (shoot && ran && !WriteScreenshot(render ? &render->capturedFrame() : nullptr, cmd.screenshot))
      status = ExitCode::Error;
    if (std::string error; !host.FinishAudioOut(error)) {
      Complain(error);
      status = ExitCode::Error;
    }
    engine.Quit();
    if (GameDataManager::lastSaveFailed() && status == ExitCode::Ok) {
      Complain("progress could not be saved in " + DataFolder::Path().string());
      status = ExitCode::Error;
    }
    Log::CloseFile();  // before a scratch folder goes
  } catch (const std::exception& e) {
    Complain(e.what());
    status = ExitCode::Error;
  }
  Log::CloseFile();
  return status;
}
