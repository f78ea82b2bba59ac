#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class AudioMixer;

// Writes what the mixer puts out (the master bus, after the limiter) to a
// 16-bit stereo PCM WAV file, block by block as it is mixed: on the frame
// clock when output is pumped, on the device's clock otherwise. The sizes in
// the header are filled in by Finish.
class WavRecorder {
 public:
  // Opens (creates or truncates) the file and taps the mixer; throws
  // std::runtime_error naming the file when it cannot be created.
  WavRecorder(AudioMixer& mixer, std::filesystem::path file);
  ~WavRecorder();
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  // Leaves the mixer and completes the file; false (with error set) when
  // any of it could not be written. Later calls return the same answer.
  bool Finish(std::string& error);
  // Frames written so far (from any thread).
  int64_t frames() const { return frames_.load(); }
  const std::filesystem::path& file() const { return file_; }

 private:
  void Write(const float* samples, int frames);  // on the mixing thread

  AudioMixer& mixer_;
  std::filesystem::path file_;
  std::FILE* out_ = nullptr;
  std::vector<int16_t> block_;  // little-endian on every machine we build for, as WAV is
  std::atomic<int64_t> frames_{0};
  std::atomic<bool> failed_{false};
  bool finished_ = false;
  bool ok_ = false;
};
