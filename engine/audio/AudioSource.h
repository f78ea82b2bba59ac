#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

ENUM_NAMES(AudioGroup, {AudioGroup::Master, "Master"}, {AudioGroup::Music, "Music"},
           {AudioGroup::Effects, "Effects"}, {AudioGroup::Voice, "Voice"});

// An audio player on an object: one clip, volume in [0, 1], pitch (a
// resampling factor: 0.5 is an octave lower and twice as long), mute, loop,
// position in seconds and an output group. Stop returns to the start; Play
// starts from the position (restarting when already playing). A muted player
// keeps moving. Without an audio system it stays silent and never plays.
class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  bool mute() const { return mute_; }
  void SetMute(bool m);
  bool loop() const { return loop_; }
  void SetLoop(bool l);
  AudioGroup outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(AudioGroup g);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  float time() const;
  void SetTime(float seconds);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("clip", &AudioSource::clip_);
    f.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    f.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    f.Add("mute", &AudioSource::mute_);
    f.Add("loop", &AudioSource::loop_);
    f.Add("playOnAwake", &AudioSource::playOnAwake);
    f.Add("outputAudioMixerGroup", &AudioSource::group_);
    f.Method("Play", &AudioSource::Play);
    f.Method("Stop", &AudioSource::Stop);
  }

  bool playOnAwake = false;

 private:
  AudioMixer* Mixer() const;
  void Apply();  // pushes every setting to the voice
  void Release();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  bool loop_ = false;
  AudioGroup group_ = AudioGroup::Master;
  AudioMixer::VoiceId voice_ = AudioMixer::NoVoice;
  AudioMixer* mixer_ = nullptr;  // the mixer voice_ belongs to
};
