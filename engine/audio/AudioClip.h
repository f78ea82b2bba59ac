#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// A decoded sound: 16-bit stereo frames at the mixer's rate, so the mixer
// reads it without converting. Its name (the address's last part) is what
// callers count concurrent players by.
class AudioClip : public Asset {
 public:
  static constexpr int Channels = 2;

  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
      : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  // Frames (one sample per channel each).
  int64_t samples() const { return static_cast<int64_t>(samples_.size()) / Channels; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(samples()) / sampleRate_ : 0.0f; }
  const std::vector<int16_t>& data() const { return samples_; }

  // Decodes an OGG Vorbis or WAV file's bytes into the open mixer's format.
  // Throws std::runtime_error naming `where` when the bytes are no sound.
  static std::shared_ptr<AudioClip> Decode(const std::string& bytes, const std::string& name, const std::string& where);

 private:
  std::string name_;
  int sampleRate_;
  std::vector<int16_t> samples_;
};
