#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// A sound as 16-bit stereo frames at the mixer's rate, so the mixer reads it
// without converting. Its name (the address's last part) is what callers
// count concurrent players by.
//
// An OGG Vorbis file at the mixer's rate is kept encoded until its samples
// are first needed: its length comes from the stream's pages, so players
// start, end and loop as they would with the samples, and a clip that is
// never heard (a run without output, muted music) is never decoded. Once
// decoded, the samples stay for every later play.
class AudioClip : public Asset {
 public:
  static constexpr int Channels = 2;

  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  // Frames (one sample per channel each); known without decoding.
  int64_t samples() const { return frames_; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0.0f; }
  // The samples (2 × samples()), decoding them first if they are not yet.
  const std::vector<int16_t>& data() const;
  bool decoded() const { return decoded_.load(std::memory_order_acquire); }
  // Decodes now, so that a later mix does not have to (safe from any thread).
  void Prepare() const { data(); }

  // A clip from an OGG Vorbis or WAV file's bytes, in the open mixer's
  // format; a well-formed Vorbis stream at the mixer's rate is left encoded.
  // Throws std::runtime_error naming `where` when the bytes are no sound.
  static std::shared_ptr<AudioClip> Decode(std::string bytes, const std::string& name, const std::string& where);

  // Rate and frames of a single, complete, undamaged OGG Vorbis stream, read
  // from its headers and pages; false for anything else.
  static bool ProbeVorbis(const std::string& bytes, int& rate, int64_t& frames);

 private:
  struct Encoded {};

 public:
  // Through Decode only (the tag is private).
  AudioClip(Encoded, std::string name, int sampleRate, int64_t frames, std::string bytes, std::string where);

 private:
  void DecodeNow() const;

  std::string name_;
  int sampleRate_;
  int64_t frames_;
  mutable std::vector<int16_t> samples_;
  mutable std::string encoded_;  // emptied once decoded
  std::string where_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> decoded_{false};
};
