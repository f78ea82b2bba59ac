#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

class Engine;

class GameData;

// Replay files: the input script format (see ScriptInputSource) with a
// version line first, then the saved record the attempt started from (the
// stage to play, the chosen skin and the owned skins), and, every
// CheckpointInterval frames, a hash of the vehicle's physical state:
//
//   pathpaw-replay 2
//   start stage 3 skin 2 owned 1 2
//   12 press 270 480
//   13 release 270 480
//   60 hash 9c1f03a2b4d5e6f7
//
// Played back under the manual clock from the same record, the same input
// must give the same hashes; the first frame that differs is reported.
// Version 1 files carried no starting record and are refused.
namespace Replay {
constexpr int Version = 2;
constexpr int CheckpointInterval = 60;

// Positions, angles and velocities of every vehicle body, and the game's
// state, folded bit for bit (FNV-1a). 0 when there is no vehicle.
uint64_t StateHash(Engine& engine);
std::string HashText(uint64_t h);
}  // namespace Replay

// The part of the saved record that decides what a replay plays.
struct ReplayStart {
  int stage = 1;
  int skinId = 1;
  std::vector<int> owned{1};

  static ReplayStart FromRecord(const GameData& record);
  // Makes the record start where the replay did.
  void ApplyTo(GameData& record) const;
  std::string Line() const;  // "start stage N skin N owned N..."
};

// Passes another source's events through and writes them, with the
// checkpoints, to a replay file as they happen (a crash keeps what was played).
class ReplayRecorder : public InputSource {
 public:
  ReplayRecorder(std::unique_ptr<InputSource> inner, const std::filesystem::path& file, const ReplayStart& start);
  void Poll(const InputPollTime& now, std::vector<InputEvent>& out) override;
  bool finished() const override { return inner_->finished(); }
  // After each frame: writes the checkpoint when one is due.
  void AfterFrame(long long frame, uint64_t hash);
  // Set once a write has failed: what was played since is not in the file.
  const std::string& writeError() const { return writeError_; }

 private:
  void Flush();

  std::unique_ptr<InputSource> inner_;
  std::filesystem::path file_;
  std::ofstream out_;
  std::string writeError_;
};

// A replay file read back: its script for the input and its checkpoints.
class ReplayFile {
 public:
  // Throws std::runtime_error naming the file and line for a bad file. A
  // replay's last line without a line end (a recording cut off) is left out
  // with a warning.
  static ReplayFile Load(const std::filesystem::path& file);
  static ReplayFile Parse(std::string_view text, const std::string& origin);
  // Plain input scripts (no version line) carry no checkpoints and no start.
  bool isReplay() const { return isReplay_; }
  const ReplayStart& start() const { return start_; }
  const std::string& script() const { return script_; }
  const std::map<long long, uint64_t>& checkpoints() const { return checkpoints_; }
  // Empty when the frame has no checkpoint or the hash matches; else the message.
  std::string Check(long long frame, uint64_t hash) const;

 private:
  bool isReplay_ = false;
  ReplayStart start_;
  std::string script_;
  std::map<long long, uint64_t> checkpoints_;
};
