#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

class AssetCatalog;

enum class AudioOutputMode {
  Auto,    // the device's own thread pulls, unless the driver is "dummy": then Pumped
  Device,  // the device's callback mixes
  Pumped,  // the frame loop mixes one frame's real time at the end of each frame
};

struct AudioOptions {
  AudioOutputMode mode = AudioOutputMode::Auto;
  int sampleRate = 48000;
};

// The audio engine in the frame loop: opens the output through SDL_mixer,
// decodes clips into the mixer's format and drives the mixer. Without a
// usable device it plays silently (pumped, output dropped) after one log
// line. Pumped output follows the engine's clock, so headless runs hear the
// same thing on every run; with no tap on the mixer it is not mixed at all,
// only advanced.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(AudioOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();  // the current engine's, or null

  AudioMixer& mixer() { return mixer_; }
  bool pumped() const { return pumped_; }
  bool hasDevice() const { return deviceOpen_; }
  // Mixes n frames now (pumped mode; tests). Returns what was mixed.
  const std::vector<float>& Pump(int frames);

  void EndOfFrame() override;

 private:
  static void DeviceCallback(void* self, unsigned char* stream, int len);

  AudioMixer mixer_;
  bool pumped_ = true;
  bool deviceOpen_ = false;
  bool subsystemInit_ = false;
  double carry_ = 0.0;
  std::vector<float> block_;
  std::vector<float> deviceBlock_;
};

// Registers AudioSource and the AudioClip asset type, and adds the audio
// system to the current engine when it has none.
void RegisterAudioComponents(AudioOptions options = {});
