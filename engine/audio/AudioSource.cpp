/*
 * Keeps a player's settings in its own fields and mirrors them to a mixer voice. The voice is made
 * on demand by Mixer(), which the playback calls go through; until then setters only store, and
 * Apply later pushes everything at once. Release gives the voice back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

AudioSource::~AudioSource() { Release(); }

AudioMixer* AudioSource::Mixer() const {
  if (mixer_) return mixer_;
  auto* self = const_cast<AudioSource*>(this);
  if (AudioSystem* sys = AudioSystem::Current()) {
    // mixer_ must be set before Apply, which does nothing without it.
    self->mixer_ = &sys->mixer();
    self->voice_ = self->mixer_->CreateVoice();
    self->Apply();
  }
  return mixer_;
}

void AudioSource::Apply() {
  if (!mixer_) return;
  mixer_->SetClip(voice_, clip_);
  mixer_->SetVolume(voice_, volume_);
  mixer_->SetPitch(voice_, pitch_);
  mixer_->SetMute(voice_, mute_);
  mixer_->SetLoop(voice_, loop_);
  mixer_->SetGroup(voice_, group_);
}

void AudioSource::Release() {
  // The stored pointer may outlive its audio system, so it is only compared with the current
  // mixer's address and used when they match.
  if (mixer_ && AudioSystem::Current() && &AudioSystem::Current()->mixer() == mixer_) mixer_->DestroyVoice(voice_);
  mixer_ = nullptr;
  voice_ = AudioMixer::NoVoice;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  if (mixer_) mixer_->SetClip(voice_, clip_);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  if (mixer_) mixer_->SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float p) {
  // Stored as given; the mixer clamps its own copy, so 20 reads back as 20 but plays at 16.
  pitch_ = p;
  if (mixer_) mixer_->SetPitch(voice_, pitch_);
}

void AudioSource::SetMute(bool v) {
  mute_ = v;
  if (mixer_) mixer_->SetMute(voice_, mute_);
}

void AudioSource::SetLoop(bool l) {
  loop_ = l;
  if (mixer_) mixer_->SetLoop(voice_, loop_);
}

void AudioSource::SetOutputAudioMixerGroup(AudioGroup g) {
  group_ = g;
  if (mixer_) mixer_->SetGroup(voice_, group_);
}

void AudioSource::Play() {
  if (auto* m = Mixer()) m->Play(voice_);
}
void AudioSource::Stop() {
  if (auto* m = Mixer()) m->Stop(voice_);
}
void AudioSource::Pause() {
  if (auto* m = Mixer()) m->Pause(voice_);
}
void AudioSource::UnPause() {
  if (auto* m = Mixer()) m->UnPause(voice_);
}
bool AudioSource::isPlaying() const {
  auto* m = Mixer();
  return m && m->IsPlaying(voice_);
}
float AudioSource::time() const {
  auto* m = Mixer();
  return m ? m->Time(voice_) : 0.0f;
}
void AudioSource::SetTime(float seconds) {
  if (auto* m = Mixer()) m->SetTime(voice_, seconds);
}

void AudioSource::Awake() {
  Mixer();
  if (playOnAwake && isActiveAndEnabled()) Play();
}

// A player that stops running goes quiet, as it would when disabled.
void AudioSource::OnDisable() { Stop(); }

// Clears mixer_, so the destructor's Release does nothing unless a later call made a new voice.
void AudioSource::OnDestroy() { Release(); }
