#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/input/InputSource.h"

class Engine;

// Replay files: the input script format (see ScriptInputSource) with a
// version line first and, every CheckpointInterval frames, a hash of the
// vehicle's physical state:
//
//   pathpaw-replay 1
//   12 press 270 480
//   13 release 270 480
//   60 hash 9c1f03a2b4d5e6f7
//
// Played back under the manual clock, the same input must give the same
// hashes; the first frame that differs is reported.
namespace Replay {
constexpr int Version = 1;
constexpr int CheckpointInterval = 60;

// Positions, angles and velocities of every vehicle body, and the game's
// state, folded bit for bit (FNV-1a). 0 when there is no vehicle.
uint64_t StateHash(Engine& engine);
std::string HashText(uint64_t h);
}  // namespace Replay

// Passes another source's events through and writes them, with the
// checkpoints, to a replay file as they happen (a crash keeps what was played).
class ReplayRecorder : public InputSource {
 public:
  ReplayRecorder(std::unique_ptr<InputSource> inner, const std::filesystem::path& file);
  void Poll(const InputPollTime& now, std::vector<InputEvent>& out) override;
  bool finished() const override { return inner_->finished(); }
  // After each frame: writes the checkpoint when one is due.
  void AfterFrame(long long frame, uint64_t hash);

 private:
  std::unique_ptr<InputSource> inner_;
  std::ofstream out_;
};

// A replay file read back: its script for the input and its checkpoints.
class ReplayFile {
 public:
  // Throws std::runtime_error naming the file and line for a bad file.
  static ReplayFile Load(const std::filesystem::path& file);
  // Plain input scripts (no version line) carry no checkpoints.
  bool isReplay() const { return isReplay_; }
  const std::string& script() const { return script_; }
  const std::map<long long, uint64_t>& checkpoints() const { return checkpoints_; }
  // Empty when the frame has no checkpoint or the hash matches; else the message.
  std::string Check(long long frame, uint64_t hash) const;

 private:
  bool isReplay_ = false;
  std::string script_;
  std::map<long long, uint64_t> checkpoints_;
};
