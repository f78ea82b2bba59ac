#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/math/Vector3.h"

// The whole game headless at 1080 x 1920 on the real content, started from a
// record made for the purpose (record stage, skins owned, skin chosen). The
// record lives in a folder of its own, removed when the session ends.
class ShotSession {
 public:
  // tag names the temporary folder.
  ShotSession(const std::string& tag, int stage, const std::vector<int>& owned, int chosen);
  ~ShotSession();
  ShotSession(const ShotSession&) = delete;
  ShotSession& operator=(const ShotSession&) = delete;

  GameHost& host() { return *host_; }
  // A tap on the next two frames at p (screen pixels; z is ignored).
  void Tap(Vector3 p) { input_->Tap({p.x, p.y}); }
  void Frames(int n);
  // Runs frames until cond holds; false after max frames.
  bool Until(const std::function<bool()>& cond, int max);
  // Writes the next frame to file.
  void Shot(const std::filesystem::path& file);
  // Writes the part of the next frame inside the rectangle (pixels, origin top left).
  void Crop(const std::filesystem::path& file, int x, int y, int w, int h);

 private:
  std::filesystem::path data_;
  std::unique_ptr<GameHost> host_;
  QueuedInputSource* input_ = nullptr;
};
