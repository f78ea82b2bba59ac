/*
 * Gives the audio tests their input, their measurements and a private data folder. SineWav builds
 * a file in memory, the measuring functions take the float blocks that pumping or a Capture
 * yields, and DataDir points the game's storage at a temporary folder for as long as it lives.
 */
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/data/VeltaStorageManager.h"
#include "tests/support/TestContent.h"

namespace audiotest {

// A 16-bit PCM WAV file's bytes holding a sine of `hz` (or silence at hz 0).
inline std::string SineWav(float hz, float seconds, float amplitude = 0.5f, int rate = 48000, int channels = 1) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string d;
  // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this relies
  // on a little-endian machine.
  auto u32 = [&](uint32_t v) { d.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { d.append(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = frames * channels * 2;
  d += "RIFF";
  // The RIFF size counts everything after this field: 36 bytes of header plus the samples. A mono
  // clip of 0.25 s at 48000 Hz has 12000 frames, 24000 bytes, and so 24036 here.
  u32(36 + bytes);
  d += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  d += "data";
  u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2.0 * M_PI * hz * i / rate);
    // Scaling by 32767 keeps amplitudes up to 1 within int16_t. Every channel gets the same
    // sample.
    for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lrint(v * 32767))));
  }
  return d;
}

inline float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

inline float Rms(const std::vector<float>& s) {
  double a = 0;
  for (float v : s) a += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(a / s.size()));
}

// Frequency of the strongest bin of the left channel (interleaved stereo),
// by a plain DFT over 1 Hz steps between lo and hi.
inline float DominantHz(const std::vector<float>& stereo, int rate, float lo, float hi) {
  const size_t n = stereo.size() / 2;
  // Starting below zero lets the first frequency win even on silence, which therefore returns lo.
  // On a tie the lower frequency stays.
  float best = 0, bestPower = -1;
  for (float f = lo; f <= hi; f += 1.0f) {
    std::complex<double> acc = 0;
    const double w = 2.0 * M_PI * f / rate;
    // Turns each left sample back by the phase a tone of f would have reached, so a matching tone
    // adds up while others largely cancel.
    for (size_t i = 0; i < n; ++i) acc += std::polar(static_cast<double>(stereo[2 * i]), -w * static_cast<double>(i));
    const float p = static_cast<float>(std::norm(acc));
    if (p > bestPower) {
      bestPower = p;
      best = f;
    }
  }
  return best;
}

// Collects every block the mixer produces.
struct Capture {
  std::vector<float> samples;
  void Attach(AudioMixer& m) {
    // The tap keeps a pointer to this object, so it must stay in place while the mixer can still
    // call it. A frame is two floats, hence 2 * frames.
    m.SetTap([this](const float* s, int frames) { samples.insert(samples.end(), s, s + 2 * frames); });
  }
  std::vector<float> Take() {
    std::vector<float> out;
    // Hands over what was collected and leaves the store empty, so the next Take returns only
    // newer blocks.
    out.swap(samples);
    return out;
  }
};

// A data folder of its own, so settings start absent.
struct DataDir {
  DataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-sound-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable string.
    path = mkdtemp(tmpl.data());
    setenv("PATHPAW_DATA_DIR", path.c_str(), 1);
    VeltaStorageManager::Reset();
  }
  ~DataDir() {
    VeltaStorageManager::Reset();
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // Two copies would share one folder, and the first to go would delete it under the other.
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  std::filesystem::path path;
};

}  // namespace audiotest
