/*
 * Keeps the state the playback calls share: one music player, lists of one-shot effects and
 * voices, a map of loops, and a clip cache. Music, effects and voices can be asked for by address
 * or by clip; the address forms look the clip up and hand it to the clip forms. Volume and Save
 * calls reach running players through those same containers, so a started player has to be
 * recorded in one of them. Callbacks of finished sounds run from LateUpdate().
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/audio/SoundType.h"
#include "game/shell/SingletonBehaviour.h"

// The one way the app plays sound: one music track at a time, one player per
// sound effect or voice request (with a per-clip limit), looping effects by
// address, channel volumes and on/off flags kept in Settings_Data, fades, and
// a gate that holds new sounds back while the app is away and shortly after.
class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  using Callback = std::function<void()>;

  // One running sound-effect or voice request; owns its player.
  class PlayingAudio {
    // The clip's name. PlayOn() counts entries by it, so two clips with the same name share one
    // limit.
    std::string name_;

   public:
    PlayingAudio(std::string name, AudioSource* source, Callback callBack, float uniqueVolume)
        : name_(std::move(name)), audioSource(source), callBack(std::move(callBack)), uniqueVolume(uniqueVolume) {}
    const std::string& Name() const { return name_; }
    bool IsPlaying() const;
    void PlayCallBack();  // the callback, then the player destroyed
    void Stop();
    void StopDestroy();
    void ChangeVolume(float volume);  // uniqueVolume × volume
    void ChangeMute(bool mute);

    // There is no destructor to release this: an entry has to go through PlayCallBack() or
    // StopDestroy() before it is dropped, or its player stays on the manager's object.
    Ref<AudioSource> audioSource;
    Callback callBack;
    // The sound's own volume, without the channel factor.
    float uniqueVolume;
  };

  // Tuning from scene data.
  AudioGroup defaultBGMAudioMixer = AudioGroup::Music;
  AudioGroup defaultSEAudioMixer = AudioGroup::Effects;
  AudioGroup defaultVoiceAudioMixer = AudioGroup::Voice;
  // Channel volumes; Awake() replaces them with the saved values where there are any.
  float bgmVolume = 1.0f;
  float seVolume = 1.0f;
  float voiceVolume = 1.0f;

  void Awake() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  float GetVolume(SoundType type) const;
  // Reaches the running players but saves nothing; the SaveVolume methods do both.
  void ChangeVolume(SoundType type, float volume);
  void EnabledSound(SoundType type, bool enabled);  // flag only: not saved, not applied
  bool IsEnabled(SoundType type) const;
  void SaveEnabledBGM(bool enabled);
  void SaveEnabledSE(bool enabled);
  void SaveEnabledVoice(bool enabled);
  // Saves the volume now in use, for example after ChangeVolumeBGM() calls that were only applied.
  void SaveVolumeBGM() { SaveVolumeBGM(bgmVolume); }
  void SaveVolumeBGM(float volume);
  void SaveVolumeSE() { SaveVolumeSE(seVolume); }
  void SaveVolumeSE(float volume);
  void SaveVolumeVoice() { SaveVolumeVoice(voiceVolume); }
  void SaveVolumeVoice(float volume);
  void ChangeVolumeBGM(float volume);
  void ChangeVolumeSE(float volume);
  void ChangeVolumeVoice(float volume);
  // Sets the track's own factor, which lasts until PlayBGM() starts another clip with its own
  // volume.
  void ChangeVolumeUniqueBGM(float volume);
  float UniqueBGMVolume() const { return uniqueBGMVolume; }

  // Music.
  void PlayBGM(const std::string& filePath, float volume = 1.0f, bool loop = true);
  void PlayBGM(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f, bool loop = true);
  void ChangeFadeBGM(const std::string& filePath, float interval, float volume = 1.0f, bool loop = true);
  void PauseBGM();
  void UnPauseBGM();
  void PauseTimeBGM();
  void UnPauseTimeBGM();
  void ReplayBGM();
  void StopBGM();
  void ChangeBGMAudioMixerGroup(AudioGroup group);
  void ResetBGMAudioMixerGroup();

  // Sound effects.
  void PlaySE(const std::string& filePath, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
  void PlaySE(const std::shared_ptr<AudioClip>& clip, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
  void PlaySE(const std::string& filePath, Callback callBack, int maxCount = 0, float volume = 1.0f);
  void PlaySE(const std::shared_ptr<AudioClip>& clip, Callback callBack, int maxCount = 0, float volume = 1.0f,
              float pitch = 1.0f);
  // The manager keeps control of the returned player: StopSELoop() and StopAll() destroy it, so
  // the pointer must not be used after them. Null when the address yields no clip.
  AudioSource* PlaySELoop(const std::string& filePath, float volume = 1.0f, float pitch = 1.0f);
  void StopSE();
  void StopSELoop();
  void StopSELoop(const std::string& filePath);

  // Voices.
  void PlayVoice(const std::string& filePath, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
  void PlayVoice(const std::shared_ptr<AudioClip>& clip, int maxCount = 0, float volume = 1.0f, float pitch = 1.0f);
  void PlayVoice(const std::string& filePath, Callback callBack, int maxCount = 0, float volume = 1.0f);
  void PlayVoice(const std::shared_ptr<AudioClip>& clip, Callback callBack, int maxCount = 0, float volume = 1.0f,
                 float pitch = 1.0f);
  void StopVoice();

  void StopAll();
  void StopAllFade(float interval);
  void FadeIn(float duration, Callback callback);
  void FadeOut(float duration, Callback callback);

  // Cached clip of the address (null, cached too, when it yields none).
  std::shared_ptr<AudioClip> LoadClip(const std::string& filePath);

  // Read access for the settings panel and tests.
  AudioSource* bgmSource() const { return bgmSource_.Get(); }
  const std::string& bgmFilePath() const { return bgmFilePath_; }
  // These accessors return the live containers. LateUpdate() and the play and stop calls change
  // them, so hold no iterator or element reference across those.
  const std::vector<PlayingAudio>& seSourceList() const { return seSourceList_; }
  const std::vector<PlayingAudio>& voiceSourceList() const { return voiceSourceList_; }
  const std::map<std::string, PlayingAudio>& seLoopSourceDic() const { return seLoopSourceDic_; }
  bool isPausing() const { return isPausing_; }

  template <class F>
  static void Fields(F& f) {
    f.Add("defaultBGMAudioMixer", &SoundManager::defaultBGMAudioMixer);
    f.Add("defaultSEAudioMixer", &SoundManager::defaultSEAudioMixer);
    f.Add("defaultVoiceAudioMixer", &SoundManager::defaultVoiceAudioMixer);
    f.Add("bgmVolume", &SoundManager::bgmVolume);
    f.Add("seVolume", &SoundManager::seVolume);
    f.Add("voiceVolume", &SoundManager::voiceVolume);
    // Default arguments are not part of a member function's type, so a one-argument call by name
    // needs the PlaySEAddress() and PlayVoiceAddress() wrappers.
    f.Method("PlaySE", static_cast<void (SoundManager::*)(const std::string&)>(&SoundManager::PlaySEAddress));
    f.Method("PlayVoice", static_cast<void (SoundManager::*)(const std::string&)>(&SoundManager::PlayVoiceAddress));
    f.Method("SaveEnabledBGM", &SoundManager::SaveEnabledBGM);
    f.Method("SaveEnabledSE", &SoundManager::SaveEnabledSE);
    f.Method("SaveEnabledVoice", &SoundManager::SaveEnabledVoice);
    // The cast picks the overload taking a float over the one without arguments.
    f.Method("SaveVolumeBGM", static_cast<void (SoundManager::*)(float)>(&SoundManager::SaveVolumeBGM));
    f.Method("SaveVolumeSE", static_cast<void (SoundManager::*)(float)>(&SoundManager::SaveVolumeSE));
  }

 private:
  using Curve = float (*)(float);
  // list and voice must agree: seSourceList_ goes with false, voiceSourceList_ with true.
  void PlayOn(std::vector<PlayingAudio>& list, bool voice, const std::shared_ptr<AudioClip>& clip, Callback callBack,
              int maxCount, float volume, float pitch);
  AudioSource* NewPlayer(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool mute);
  // curve turns fade progress into one factor for all channels. As a plain function pointer it can
  // carry no state.
  void Fade(float duration, Curve curve, Callback callback);
  void GoToBackground();
  void ReturnFromBackground();
  Routine ReturnPause();
  void PlaySEAddress(const std::string& filePath) { PlaySE(filePath); }
  void PlayVoiceAddress(const std::string& filePath) { PlayVoice(filePath); }

  // Address of the music last started by path; ChangeFadeBGM() takes an empty one as nothing to
  // fade out.
  std::string bgmFilePath_;
  // Added by the first PlayBGM() and reused for later tracks; the music methods do nothing to a
  // player until then.
  Ref<AudioSource> bgmSource_;
  // Stays 0 until PlayBGM() sets it, along with the player it applies to.
  float uniqueBGMVolume = 0.0f;
  // Oldest first: PlayOn() appends, and LateUpdate() erases without reordering. The restart at the
  // limit depends on this.
  std::vector<PlayingAudio> seSourceList_;
  std::map<std::string, PlayingAudio> seLoopSourceDic_;
  std::vector<PlayingAudio> voiceSourceList_;
  float pauseTime = 0.0f;
  // An off flag mutes players; it does not refuse requests.
  bool enabledBGM = true;
  bool enabledSE = true;
  bool enabledVoice = true;
  std::map<std::string, std::shared_ptr<AudioClip>> audioClipDict;
  // True from GoToBackground() until the return is reported.
  bool isPause = false;
  // Outlasts isPause by the 20 frames ReturnPause() waits; this is the flag PlayOn() checks.
  bool isPausing_ = false;
};
