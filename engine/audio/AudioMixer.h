#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/MasterLimiter.h"

class AudioClip;

// Output groups of the mixer; every group but Master feeds Master.
enum class AudioGroup : uint8_t { Master = 0, Music = 1, Effects = 2, Voice = 3 };
constexpr int AudioGroupCount = 4;
// "Master", "Music", "Effects", "Voice"; false for any other name.
bool AudioGroupFromName(const std::string& name, AudioGroup& out);
const char* AudioGroupName(AudioGroup g);

// Mixes every playing voice into interleaved stereo floats. Voices are
// resampled by linear interpolation, so pitch changes both speed and tone.
// No voice ever jumps in level (a click): every change of a voice's gain —
// a start, a mute, a volume change — moves there at a fixed rate, full scale
// in RampSeconds, and a voice cut off while it sounds (stopped, paused,
// restarted, destroyed, given another clip or moved) fades out as a short
// tail of its own. The sum goes through the master limiter.
// The main thread changes voices and the output side (the device's callback
// thread, or the frame loop when pumped) pulls samples; the two meet under
// one mutex held only for short, allocation-free sections.
class AudioMixer {
 public:
  using VoiceId = uint32_t;  // 0 is no voice
  static constexpr VoiceId NoVoice = 0;

  static constexpr float RampSeconds = 0.005f;

  explicit AudioMixer(int sampleRate);
  int sampleRate() const { return sampleRate_; }

  VoiceId CreateVoice();
  void DestroyVoice(VoiceId id);

  // Voice settings. Unknown ids are ignored (or read as stopped).
  void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
  void SetVolume(VoiceId id, float volume);  // clamped to [0, 1]
  void SetPitch(VoiceId id, float pitch);    // clamped to [1/16, 16]; NaN reads as 1
  void SetMute(VoiceId id, bool mute);
  void SetLoop(VoiceId id, bool loop);
  void SetGroup(VoiceId id, AudioGroup group);
  // Starts from the current position (the start after a stop or an end). A
  // clip that will be heard is decoded here, before the voice starts, so the
  // output side never waits on a decode (unless SetDecodeOnPlay(false)).
  void Play(VoiceId id);
  // Stops and returns to the start.
  void Stop(VoiceId id);
  void Pause(VoiceId id);
  void UnPause(VoiceId id);
  bool IsPlaying(VoiceId id) const;  // false while paused
  float Time(VoiceId id) const;      // seconds into the clip
  void SetTime(VoiceId id, float seconds);

  void SetGroupVolume(AudioGroup g, float volume);
  float GroupVolume(AudioGroup g) const;
  size_t VoiceCount() const;

  // Mixes `frames` stereo frames into out (2 × frames floats, each in [-1, 1]).
  // An audible voice whose clip is still encoded is decoded first.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` exactly as Mix would, and tells the
  // start tap the same, without reading any sample: for output nobody hears.
  void Advance(int frames);
  bool HasTap() const;
  // Whether Play (and making a playing voice audible) decodes its clip at
  // once; off where mixing happens on the same thread anyway (pumped output).
  void SetDecodeOnPlay(bool decode);
  // The post-mix hook: sees every block Mix produced, on the mixing thread.
  void SetTap(std::function<void(const float* samples, int frames)> tap);
  // Sees each voice once per play, in the block where it is first mixed
  // audibly (a muted or zero-volume voice is reported once it is heard). On
  // the mixing thread, under the mixer's lock: it must not call the mixer.
  void SetStartTap(std::function<void(const AudioClip& clip, AudioGroup group)> tap);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // frames into the clip
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    bool heard = false;  // reported to the start tap since the last play
    float level = 0.0f;  // the gain applied now, on its way to GainOf
    bool live = false;
    uint16_t generation = 0;
    AudioGroup group = AudioGroup::Master;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  template <bool Write>
  void MixVoice(Voice& v, float gain, float* out, int frames);
  template <bool Write>
  void MixAll(float* out, int frames);
  float GainOf(const Voice& v) const;
  // Hands a sounding voice's output to a tail that fades it out; the voice
  // itself starts again from silence. A tail slot's old clip goes to release,
  // to be let go outside the lock.
  void CutToTail(Voice& v, std::shared_ptr<const AudioClip>& release);
  // Decodes the voice's clip outside the lock if `audible(voice)` says the
  // change about to be made would let it be heard.
  template <class Audible>
  void PrepareIf(VoiceId id, Audible audible);

  int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::array<Voice, 32> tails_{};  // playing while they fade out
  float rampStep_;                 // the most a voice's level moves in one frame
  MasterLimiter limiter_;
  std::vector<uint32_t> free_;
  float groupVolume_[AudioGroupCount] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::function<void(const float*, int)> tap_;
  std::function<void(const AudioClip&, AudioGroup)> startTap_;
  bool decodeOnPlay_ = true;
};
