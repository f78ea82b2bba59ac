/*
 * Plays music through one reused AudioSource and gives each effect or voice entry its own, added
 * to this object. One-shot requests end in PlayOn(), which records a PlayingAudio entry;
 * LateUpdate() later removes finished entries and runs their callbacks. A player's volume is the
 * channel volume times the sound's own volume, times a curve factor during a fade. The Save
 * methods write to storage first, then update the field and the live players. Awake() has to load
 * the settings before sounds start, or they use the defaults.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "game/data/VeltaStorageManager.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/TimedCallExtensions.h"

namespace {
constexpr auto kSettings = VeltaStorageFilename::Settings_Data;

// A stored entry of the wrong kind reads as its default: the settings file
// is never a reason to stop the game.
template <class T>
T LoadSetting(const std::string& tag, T fallback) {
  // Each entry is read in its own call, so one that throws does not keep the others from loading.
  try {
    return VeltaStorageManager::LoadOrDefault<T>(kSettings, tag, fallback);
  } catch (const std::exception& e) {
    Log::Warning("Settings_Data: \"" + tag + "\" unreadable (" + e.what() + "); using the default");
    return fallback;
  }
}

// Halfway through a fade, at p = 0.5, the factor is 0.25; min() holds it at 1 if p goes past 1.
float FadeInCurve(float p) { return std::min(p * p, 1.0f); }
// Starts at 1, is still 0.75 at p = 0.5, and reaches 0 at p = 1.
float FadeOutCurve(float p) { return 1.0f - std::min(p * p, 1.0f); }

// Channels are told apart by number: 2 is voice, 0 is music, and the methods below treat other
// values as sound effects. Renumbering SoundType would break this.
bool IsVoice(SoundType t) { return static_cast<int>(t) == 2; }
bool IsBGM(SoundType t) { return static_cast<int>(t) == 0; }
}  // namespace

// PlayingAudio

bool SoundManager::PlayingAudio::IsPlaying() const {
  // A player that no longer exists counts as not playing, so LateUpdate() removes its entry and
  // still runs the callback.
  AudioSource* s = audioSource.Get();
  return s && s->isPlaying();
}

void SoundManager::PlayingAudio::PlayCallBack() {
  // callBack must hold a target, since calling an empty std::function throws.
  callBack();
  if (AudioSource* s = audioSource.Get()) Object::Destroy(s);
}

void SoundManager::PlayingAudio::Stop() {
  if (AudioSource* s = audioSource.Get()) s->Stop();
}

// Ends the sound without running callBack, so a stopped sound does not report completion.
void SoundManager::PlayingAudio::StopDestroy() {
  if (AudioSource* s = audioSource.Get()) {
    s->Stop();
    Object::Destroy(s);
  }
}

void SoundManager::PlayingAudio::ChangeVolume(float volume) {
  // With uniqueVolume 0.5 and a channel volume of 0.8 the player gets 0.4. uniqueVolume itself
  // stays, so repeated changes do not pile up.
  if (AudioSource* s = audioSource.Get()) s->SetVolume(uniqueVolume * volume);
}

void SoundManager::PlayingAudio::ChangeMute(bool mute) {
  if (AudioSource* s = audioSource.Get()) s->SetMute(mute);
}

// Start-up and the frame

void SoundManager::Awake() {
  if (CheckInstance()) return;
  enabledBGM = LoadSetting<bool>("EnabledBGM", true);
  enabledSE = LoadSetting<bool>("EnabledSE", true);
  enabledVoice = LoadSetting<bool>("EnabledVoice", true);
  // The fallback is the field's present value, so a volume from scene data stands until one has
  // been saved.
  bgmVolume = LoadSetting<float>("VolumeBGM", bgmVolume);
  seVolume = LoadSetting<float>("VolumeSE", seVolume);
  voiceVolume = LoadSetting<float>("VolumeVoice", voiceVolume);
}

void SoundManager::LateUpdate() {
  // Last to first; an entry leaves the list before its callback runs, so a
  // callback may start or stop sounds.
  for (auto* list : {&seSourceList_, &voiceSourceList_}) {
    for (size_t i = list->size(); i-- > 0;) {
      // A callback may have shortened the list. If five entries became two while index 4 was
      // handled, i is now 3; it is set to 2, and the loop's decrement goes on at index 1, the new
      // last entry.
      if (i >= list->size()) {
        i = list->size();
        continue;
      }
      if ((*list)[i].IsPlaying()) continue;
      // Moved to a local because erase() ends the entry in the list and the callback may make the
      // list reallocate.
      PlayingAudio done = std::move((*list)[i]);
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      done.PlayCallBack();
    }
  }
}

void SoundManager::OnApplicationPause(bool paused) {
  if (paused) GoToBackground();
  else ReturnFromBackground();
}

// On the desktop, losing the window's focus is going to the background.
void SoundManager::OnApplicationFocus(bool focused) {
  if (!focused) GoToBackground();
  else ReturnFromBackground();
}

void SoundManager::GoToBackground() {
  AudioSource* bgm = bgmSource_.Get();
  if (!bgm) return;
  isPause = true;
  // Silenced before the pause, so the track resumes at volume 0 in ReturnPause() and FadeIn()
  // raises it.
  bgm->SetVolume(0.0f);
  PauseBGM();
  isPausing_ = true;
}

void SoundManager::ReturnFromBackground() {
  // Pause and focus events may both report the same return. The first clears isPause, so the
  // second starts no other routine.
  if (!bgmSource_ || !isPause) return;
  isPause = false;
  StartRoutine(ReturnPause());
}

Routine SoundManager::ReturnPause() {
  int frame = 1;
  const int wait = 20;
  for (;;) {
    co_await NextFrame();
    // frame starts at 1 and rises once per pass, so the loop ends after the 20th NextFrame().
    // Until then PlayOn() holds new sounds back.
    if (frame >= wait) break;
    ++frame;
  }
  isPausing_ = false;
  UnPauseBGM();
  FadeIn(1.0f, ActionExtensions::EmptyAction());
}

// Channels

float SoundManager::GetVolume(SoundType type) const {
  if (IsBGM(type)) return bgmVolume;
  return IsVoice(type) ? voiceVolume : seVolume;
}

void SoundManager::ChangeVolume(SoundType type, float volume) {
  if (IsBGM(type)) ChangeVolumeBGM(volume);
  else if (IsVoice(type)) ChangeVolumeVoice(volume);
  else ChangeVolumeSE(volume);
}

void SoundManager::EnabledSound(SoundType type, bool enabled) {
  if (IsBGM(type)) enabledBGM = enabled;
  else if (IsVoice(type)) enabledVoice = enabled;
  else enabledSE = enabled;
}

bool SoundManager::IsEnabled(SoundType type) const {
  if (IsBGM(type)) return enabledBGM;
  return IsVoice(type) ? enabledVoice : enabledSE;
}

void SoundManager::SaveEnabledBGM(bool enabled) {
  VeltaStorageManager::Save<bool>(kSettings, "EnabledBGM", enabled);
  enabledBGM = enabled;
  // Muted, not stopped: the track runs on, and switching the flag back on makes it audible again.
  if (AudioSource* bgm = bgmSource_.Get()) bgm->SetMute(!enabled);
}

void SoundManager::SaveEnabledSE(bool enabled) {
  VeltaStorageManager::Save<bool>(kSettings, "EnabledSE", enabled);
  enabledSE = enabled;
  // Muted one-shot sounds still run to their end, so LateUpdate() calls their callbacks as usual.
  // Loops are kept apart and need their own pass.
  for (auto& e : seSourceList_) e.ChangeMute(!enabled);
  for (auto& [address, e] : seLoopSourceDic_) e.ChangeMute(!enabled);
}

void SoundManager::SaveEnabledVoice(bool enabled) {
  VeltaStorageManager::Save<bool>(kSettings, "EnabledVoice", enabled);
  enabledVoice = enabled;
  for (auto& e : voiceSourceList_) e.ChangeMute(!enabled);
}

void SoundManager::SaveVolumeBGM(float volume) {
  VeltaStorageManager::Save<float>(kSettings, "VolumeBGM", volume);
  ChangeVolumeBGM(volume);
}

void SoundManager::SaveVolumeSE(float volume) {
  VeltaStorageManager::Save<float>(kSettings, "VolumeSE", volume);
  ChangeVolumeSE(volume);
}

void SoundManager::SaveVolumeVoice(float volume) {
  VeltaStorageManager::Save<float>(kSettings, "VolumeVoice", volume);
  ChangeVolumeVoice(volume);
}

void SoundManager::ChangeVolumeBGM(float volume) {
  bgmVolume = volume;
  if (AudioSource* bgm = bgmSource_.Get()) {
    const float v = uniqueBGMVolume * volume;
    bgm->SetVolume(v);
    // A product of zero or less mutes as well. With uniqueBGMVolume 0.5 and volume 0.6 the player
    // gets 0.3 and is muted only if the flag is off.
    bgm->SetMute(!enabledBGM || v <= 0.0f);
  }
}

void SoundManager::ChangeVolumeSE(float volume) {
  seVolume = volume;
  for (auto& e : seSourceList_) e.ChangeVolume(volume);
  for (auto& [address, e] : seLoopSourceDic_) e.ChangeVolume(volume);
}

void SoundManager::ChangeVolumeVoice(float volume) {
  voiceVolume = volume;
  for (auto& e : voiceSourceList_) e.ChangeVolume(volume);
}

void SoundManager::ChangeVolumeUniqueBGM(float volume) {
  uniqueBGMVolume = volume;
  if (AudioSource* bgm = bgmSource_.Get()) bgm->SetVolume(bgmVolume * volume);
}

// Clips

std::shared_ptr<AudioClip> SoundManager::LoadClip(const std::string& filePath) {
  // A cached null counts as a hit, so an address that once yielded nothing is not loaded again by
  // this manager.
  if (auto it = audioClipDict.find(filePath); it != audioClipDict.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (Engine::HasCurrent()) clip = Engine::Current().assets().Load<AudioClip>(filePath, gameObject());
  audioClipDict[filePath] = clip;
  return clip;
}

// Music

void SoundManager::PlayBGM(const std::string& filePath, float volume, bool loop) {
  if (bgmFilePath_.find(filePath) != std::string::npos) return;
  bgmFilePath_ = filePath;
  PlayBGM(LoadClip(filePath), volume, loop);
}

void SoundManager::PlayBGM(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!bgmSource_) bgmSource_ = gameObject()->AddComponent<AudioSource>();
  AudioSource* bgm = bgmSource_.Get();
  // A clip that is already set is left as it is; the volume and loop of the new request are not
  // applied.
  if (bgm->clip() == clip) return;
  uniqueBGMVolume = volume;
  // A position stored by PauseTimeBGM() belongs to the old track and must not carry over to the
  // new one.
  pauseTime = 0.0f;
  bgm->SetTime(0.0f);
  bgm->Stop();
  bgm->SetClip(clip);
  bgm->SetLoop(loop);
  bgm->SetVolume(bgmVolume * uniqueBGMVolume);
  bgm->SetMute(!enabledBGM);
  bgm->Play();
  bgm->SetOutputAudioMixerGroup(defaultBGMAudioMixer);
}

void SoundManager::ChangeFadeBGM(const std::string& filePath, float interval, float volume, bool loop) {
  if (bgmFilePath_.find(filePath) != std::string::npos) return;
  // With no address recorded there is nothing to fade out, so the new track starts at once.
  if (bgmFilePath_.empty()) {
    PlayBGM(filePath, volume, loop);
    return;
  }
  const float half = interval * 0.5f;
  // An interval of 2 gives a fade-out of 1, the switch, then a fade-in of 1. filePath is captured
  // by copy because the callback runs after this call has returned. Both fades also move the
  // effects and voices.
  FadeOut(half, [this, filePath, half, volume, loop] {
    PlayBGM(filePath, volume, loop);
    FadeIn(half, ActionExtensions::EmptyAction());
  });
}

void SoundManager::PauseBGM() {
  if (AudioSource* bgm = bgmSource_.Get()) bgm->Pause();
}

void SoundManager::UnPauseBGM() {
  if (AudioSource* bgm = bgmSource_.Get()) bgm->UnPause();
}

void SoundManager::PauseTimeBGM() {
  if (AudioSource* bgm = bgmSource_.Get()) {
    pauseTime = bgm->time();
    bgm->Pause();
  }
}

void SoundManager::UnPauseTimeBGM() {
  if (AudioSource* bgm = bgmSource_.Get()) {
    bgm->UnPause();
    // Returns to the position PauseTimeBGM() stored, whatever the player's own time is after
    // resuming.
    bgm->SetTime(pauseTime);
  }
}

void SoundManager::ReplayBGM() {
  if (AudioSource* bgm = bgmSource_.Get()) {
    bgm->Stop();
    bgm->Play();
  }
}

void SoundManager::StopBGM() {
  if (AudioSource* bgm = bgmSource_.Get()) {
    // Clearing the address here and the clip below resets both early returns in PlayBGM(), so the
    // same track can be started again.
    bgmFilePath_.clear();
    bgm->Stop();
    bgm->SetClip(nullptr);
  }
}

void SoundManager::ChangeBGMAudioMixerGroup(AudioGroup group) {
  if (AudioSource* bgm = bgmSource_.Get()) bgm->SetOutputAudioMixerGroup(group);
}

void SoundManager::ResetBGMAudioMixerGroup() { ChangeBGMAudioMixerGroup(defaultBGMAudioMixer); }

// Sound effects and voices

AudioSource* SoundManager::NewPlayer(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool mute) {
  // volume is final here: the callers have already multiplied in the channel. They must also start
  // the player and record it, or the stop methods could not reach it.
  auto* s = gameObject()->AddComponent<AudioSource>();
  s->Stop();
  s->SetClip(clip);
  s->SetVolume(volume);
  s->SetPitch(pitch);
  s->SetMute(mute);
  return s;
}

void SoundManager::PlayOn(std::vector<PlayingAudio>& list, bool voice, const std::shared_ptr<AudioClip>& clip,
                          Callback callBack, int maxCount, float volume, float pitch) {
  if (isPausing_ || !clip) {
    // A voice that cannot play reports completion at once, so a caller waiting for its end can go
    // on. A sound effect's callback is dropped.
    if (voice) callBack();
    return;
  }
  if (maxCount > 0) {
    int count = 0;
    for (auto& e : list) {
      if (e.Name() != clip->name()) continue;
      // With maxCount 2 and two entries of this clip, the first makes count 1 and is passed over;
      // the second makes it 2 and leads to the restart below.
      if (++count < maxCount) continue;
      // Entries stand in the order they were added, so this finds the oldest one of the clip and
      // plays it again. No entry is added and callBack is not kept.
      for (auto& first : list) {
        if (first.Name() != clip->name()) continue;
        if (AudioSource* s = first.audioSource.Get()) {
          s->Stop();
          s->Play();
        }
        return;
      }
    }
  }
  const float channel = voice ? voiceVolume : seVolume;
  const bool enabled = voice ? enabledVoice : enabledSE;
  // A disabled channel still gets a player, only muted, so the callback comes at the usual time.
  AudioSource* s = NewPlayer(clip, channel * volume, pitch, !enabled);
  s->Play();
  s->SetOutputAudioMixerGroup(voice ? defaultVoiceAudioMixer : defaultSEAudioMixer);
  // volume is stored without the channel factor, because ChangeVolume() multiplies that in again.
  list.emplace_back(clip->name(), s, std::move(callBack), volume);
}

void SoundManager::PlaySE(const std::string& filePath, int maxCount, float volume, float pitch) {
  PlaySE(LoadClip(filePath), ActionExtensions::EmptyAction(), maxCount, volume, pitch);
}
void SoundManager::PlaySE(const std::shared_ptr<AudioClip>& clip, int maxCount, float volume, float pitch) {
  PlaySE(clip, ActionExtensions::EmptyAction(), maxCount, volume, pitch);
}
void SoundManager::PlaySE(const std::string& filePath, Callback callBack, int maxCount, float volume) {
  PlaySE(LoadClip(filePath), std::move(callBack), maxCount, volume, 1.0f);
}
void SoundManager::PlaySE(const std::shared_ptr<AudioClip>& clip, Callback callBack, int maxCount, float volume,
                          float pitch) {
  PlayOn(seSourceList_, false, clip, std::move(callBack), maxCount, volume, pitch);
}

void SoundManager::PlayVoice(const std::string& filePath, int maxCount, float volume, float pitch) {
  PlayVoice(LoadClip(filePath), ActionExtensions::EmptyAction(), maxCount, volume, pitch);
}
void SoundManager::PlayVoice(const std::shared_ptr<AudioClip>& clip, int maxCount, float volume, float pitch) {
  PlayVoice(clip, ActionExtensions::EmptyAction(), maxCount, volume, pitch);
}
void SoundManager::PlayVoice(const std::string& filePath, Callback callBack, int maxCount, float volume) {
  PlayVoice(LoadClip(filePath), std::move(callBack), maxCount, volume, 1.0f);
}
void SoundManager::PlayVoice(const std::shared_ptr<AudioClip>& clip, Callback callBack, int maxCount, float volume,
                             float pitch) {
  PlayOn(voiceSourceList_, true, clip, std::move(callBack), maxCount, volume, pitch);
}

AudioSource* SoundManager::PlaySELoop(const std::string& filePath, float volume, float pitch) {
  // One loop per address: a second request gets the recorded player, and its volume and pitch are
  // ignored.
  if (auto it = seLoopSourceDic_.find(filePath); it != seLoopSourceDic_.end()) return it->second.audioSource.Get();
  auto clip = LoadClip(filePath);
  if (!clip) return nullptr;
  AudioSource* s = NewPlayer(clip, seVolume * volume, pitch, !enabledSE);
  s->SetLoop(true);
  s->Play();
  s->SetOutputAudioMixerGroup(defaultSEAudioMixer);
  seLoopSourceDic_.emplace(filePath, PlayingAudio(clip->name(), s, ActionExtensions::EmptyAction(), volume));
  return s;
}

void SoundManager::StopSE() {
  // The entries are taken out first, so the member list is already empty while the players are
  // destroyed.
  auto list = std::move(seSourceList_);
  seSourceList_.clear();
  for (auto& e : list) e.StopDestroy();
}

void SoundManager::StopSELoop() {
  auto dic = std::move(seLoopSourceDic_);
  seLoopSourceDic_.clear();
  for (auto& [address, e] : dic) e.StopDestroy();
}

void SoundManager::StopSELoop(const std::string& filePath) {
  auto it = seLoopSourceDic_.find(filePath);
  if (it == seLoopSourceDic_.end()) return;
  // Erasing the entry alone would leave the loop playing with nothing here able to stop it.
  it->second.StopDestroy();
  seLoopSourceDic_.erase(it);
}

void SoundManager::StopVoice() {
  auto list = std::move(voiceSourceList_);
  voiceSourceList_.clear();
  for (auto& e : list) e.StopDestroy();
}

void SoundManager::StopAll() {
  StopBGM();
  StopSE();
  StopSELoop();
  StopVoice();
}

void SoundManager::StopAllFade(float interval) {
  // The fade leaves the channel volumes unchanged, so sounds started after StopAll() are back at
  // their normal level.
  FadeOut(interval, [this] { StopAll(); });
}

// Fades

void SoundManager::Fade(float duration, Curve curve, Callback callback) {
  TimedCallExtensions::CallLerpSmooth(
      this, duration,
      [this, curve](float p) {
        // The lists are read anew at each step, so a sound started during a fade joins it at the
        // next step. Only the players' volumes change; bgmVolume, seVolume and voiceVolume keep
        // their values.
        const float f = curve(p);
        if (AudioSource* bgm = bgmSource_.Get()) bgm->SetVolume(bgmVolume * f * uniqueBGMVolume);
        for (auto& e : seSourceList_) e.ChangeVolume(f * seVolume);
        for (auto& [address, e] : seLoopSourceDic_) e.ChangeVolume(f * seVolume);
        for (auto& e : voiceSourceList_) e.ChangeVolume(f * voiceVolume);
      },
      std::move(callback));
}

void SoundManager::FadeIn(float duration, Callback callback) { Fade(duration, &FadeInCurve, std::move(callback)); }
void SoundManager::FadeOut(float duration, Callback callback) { Fade(duration, &FadeOutCurve, std::move(callback)); }
