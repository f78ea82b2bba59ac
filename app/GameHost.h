#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

struct GameHostOptions {
  bool headless = false;           // offscreen window and a manual 1/60 s clock
  bool frameLocked = false;        // the manual 1/60 s clock in a window too
  std::string inputScript;         // play this script or replay instead of the mouse
  std::string recordFile;          // write the player's input to this replay file
  std::string audioOut;            // write the mixed sound to this WAV file
  std::filesystem::path contentRoot;  // empty: the engine's default
  int width = 540;  // window, and headless screen, in pixels
  int height = 960;
};

// The whole game wired together: the engine with every system and every
// module's types, the start-up hook, and the first scene once booted. The
// executable and the whole-game tests share it.
class GameHost {
 public:
  explicit GameHost(const GameHostOptions& options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  Engine& engine() { return *engine_; }
  // Starts the game; throws std::runtime_error when the first scene does not load.
  void Boot();
  // One frame; false when a replay's checkpoint does not match or the
  // recording cannot be written (see error(), drifted()).
  bool RunFrame();
  const std::string& error() const { return error_; }
  bool drifted() const { return drifted_; }
  // Writes the next rendered frame to a PNG file.
  void RequestScreenshot(const std::filesystem::path& file);
  // Completes the sound file of audioOut (true without one); false with
  // error set when it could not be written.
  bool FinishAudioOut(std::string& error);

  // Forgets what a new process would not remember (the record, the storage
  // caches, the render scale applied, a dialog showing), for programs that
  // run the game more than once.
  static void ForgetProcessState();

 private:
  std::unique_ptr<Engine> engine_;
  class ReplayRecorder* recorder_ = nullptr;
  std::unique_ptr<class ReplayFile> replay_;
  std::unique_ptr<class WavRecorder> audioOut_;
  std::string error_;
  bool drifted_ = false;
};

// Every module's component and asset types; idempotent.
void RegisterAllModules();
