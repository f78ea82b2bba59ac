/*
 * Turns a pool of voices into stereo float blocks. Setters look a voice up by id under the mutex
 * and change its target state; MixAll later walks the voices and then the fading tails, and
 * MixVoice steps each one's position and level. Setters that can make a voice audible first decode
 * its clip with the mutex free, then lock again and look the voice up anew. Where a sounding voice
 * is interrupted, CutToTail must run before its clip, position or playing flag changes, because
 * the tail is a copy of that state. Mix and Advance share the same stepping code, chosen by the
 * Write template flag.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace {
constexpr float kInt16Scale = 1.0f / 32768.0f;
// Indexed by the enum's value, so the order must match AudioGroup.
constexpr const char* kGroupNames[AudioGroupCount] = {"Master", "Music", "Effects", "Voice"};

// Lands exactly on the target instead of overshooting, which lets MixVoice compare level and gain
// with plain equality.
float MoveTowards(float from, float to, float step) {
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

// An id holds the slot index plus one in its low 16 bits and the generation above: 0x00030005 is
// slot 4, generation 3.
uint32_t IndexOf(AudioMixer::VoiceId id) { return (id & 0xFFFFu) - 1u; }
uint16_t GenerationOf(AudioMixer::VoiceId id) { return static_cast<uint16_t>(id >> 16); }
}  // namespace

bool AudioGroupFromName(const std::string& name, AudioGroup& out) {
  for (int i = 0; i < AudioGroupCount; ++i) {
    if (name == kGroupNames[i]) {
      out = static_cast<AudioGroup>(i);
      return true;
    }
  }
  return false;
}

const char* AudioGroupName(AudioGroup g) { return kGroupNames[static_cast<int>(g)]; }

// At 48000 Hz the ramp spans 0.005 × 48000 = 240 frames, so a step is 1/240. The inner max keeps
// the step at 1 or less for very low rates.
AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate),
      rampStep_(1.0f / std::max(1.0f, RampSeconds * static_cast<float>(sampleRate))),
      limiter_(sampleRate) {}

// Needs the mutex held. Callers declare `release` before their lock guard, so it is destroyed
// after the guard has unlocked.
void AudioMixer::CutToTail(Voice& v, std::shared_ptr<const AudioClip>& release) {
  if (v.playing && v.level > 0.0f && v.clip) {
    // A free slot, else the quietest tail gives way.
    Voice* slot = &tails_[0];
    for (Voice& t : tails_) {
      if (!t.playing) {
        slot = &t;
        break;
      }
      if (t.level < slot->level) slot = &t;
    }
    // Moved out first, so that overwriting the slot cannot drop a clip's last reference under the
    // lock.
    release = std::move(slot->clip);
    *slot = v;
  }
  // Cleared even when no tail was made: a voice that ran to its end can have level left over, and
  // its next play must still ramp up from zero.
  v.level = 0.0f;
}

// Needs the mutex held. The pointer is good until the lock is released, since CreateVoice may then
// grow voices_ and move its elements.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  if (id == NoVoice) return nullptr;
  const uint32_t i = IndexOf(id);
  if (i >= voices_.size()) return nullptr;
  Voice& v = voices_[i];
  // The generation check rejects an old id whose slot has since been given to another voice.
  return v.live && v.generation == GenerationOf(id) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

AudioMixer::VoiceId AudioMixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    // Keeps index + 1 within the id's low 16 bits; it is also at least 1, so no id made here
    // equals NoVoice.
    if (voices_.size() >= 0xFFFEu) return NoVoice;
    i = static_cast<uint32_t>(voices_.size());
    voices_.emplace_back();
  }
  Voice& v = voices_[i];
  // The generation has to outlive the reset below, or ids from the slot's previous use would match
  // again.
  const uint16_t gen = static_cast<uint16_t>(v.generation + 1);
  v = Voice{};
  v.generation = gen;
  v.live = true;
  return (static_cast<uint32_t>(gen) << 16) | (i + 1);
}

void AudioMixer::DestroyVoice(VoiceId id) {
  std::shared_ptr<const AudioClip> release, releaseTail;  // freed outside the lock
  {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    CutToTail(*v, releaseTail);
    release = std::move(v->clip);
    v->live = false;
    v->playing = false;
    free_.push_back(IndexOf(id));
  }
}

void AudioMixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  std::shared_ptr<const AudioClip> releaseTail;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    CutToTail(*v, releaseTail);
    std::swap(v->clip, clip);  // the old clip goes with `clip`, after the lock
    v->position = 0.0;
    v->playing = false;
    v->paused = false;
  }
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  // std::clamp passes NaN through, and a NaN level would spread into the whole mix.
  if (std::isnan(volume)) volume = 0.0f;
  if (volume > 0.0f)
    PrepareIf(id, [this, volume](const Voice& v) {
      Voice after = v;
      after.volume = std::clamp(volume, 0.0f, 1.0f);
      return (v.playing || v.paused) && GainOf(after) > 0.0f;
    });
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  // With the clamp below, the step is finite and above zero, so positions move only forward.
  if (std::isnan(pitch)) pitch = 1.0f;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->pitch = std::clamp(pitch, 1.0f / 16.0f, 16.0f);
}

// Volume 0.5 in Music at 0.5 with Master at 0.8 gives 0.2. A voice in Master itself gets 0.4, as
// the master volume is applied once.
float AudioMixer::GainOf(const Voice& v) const {
  float gain = v.mute ? 0.0f : v.volume * groupVolume_[0];
  if (v.group != AudioGroup::Master) gain *= groupVolume_[static_cast<int>(v.group)];
  return gain;
}

// `audible` runs under the lock and must not call locking methods. The copied pointer keeps the
// clip alive while it decodes unlocked, even if the voice is destroyed or given another clip
// meanwhile.
template <class Audible>
void AudioMixer::PrepareIf(VoiceId id, Audible audible) {
  std::shared_ptr<const AudioClip> clip;
  {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!decodeOnPlay_ || !v || !v->clip || v->clip->decoded() || !audible(*v)) return;
    clip = v->clip;
  }
  clip->Prepare();
}

void AudioMixer::SetDecodeOnPlay(bool decode) {
  std::lock_guard lock(mutex_);
  decodeOnPlay_ = decode;
}

void AudioMixer::SetMute(VoiceId id, bool mute) {
  if (!mute)
    PrepareIf(id, [this](const Voice& v) {
      Voice after = v;
      after.mute = false;
      return (v.playing || v.paused) && GainOf(after) > 0.0f;
    });
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->mute = mute;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetGroup(VoiceId id, AudioGroup group) {
  PrepareIf(id, [this, group](const Voice& v) {
    Voice after = v;
    after.group = group;
    return (v.playing || v.paused) && GainOf(after) > 0.0f;
  });
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->group = group;
}

void AudioMixer::Play(VoiceId id) {
  PrepareIf(id, [this](const Voice& v) { return GainOf(v) > 0.0f; });
  std::shared_ptr<const AudioClip> releaseTail;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v || !v->clip) return;
  CutToTail(*v, releaseTail);
  // A stopped voice keeps its position, so SetTime followed by Play starts there. A paused one
  // goes back to the start; UnPause is what resumes it.
  if (v->playing || v->paused) v->position = 0.0;  // playing again restarts
  v->playing = v->clip->samples() > 0;
  v->paused = false;
  v->heard = false;
}

void AudioMixer::Stop(VoiceId id) {
  std::shared_ptr<const AudioClip> releaseTail;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    CutToTail(*v, releaseTail);
    v->playing = false;
    v->paused = false;
    v->position = 0.0;
  }
}

void AudioMixer::Pause(VoiceId id) {
  std::shared_ptr<const AudioClip> releaseTail;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id); v && v->playing) {
    // Must come before playing is cleared, since CutToTail ignores a voice that is not playing.
    // The tail fades onward from this position while the voice keeps it for UnPause.
    CutToTail(*v, releaseTail);
    v->playing = false;
    v->paused = true;
  }
}

void AudioMixer::UnPause(VoiceId id) {
  PrepareIf(id, [this](const Voice& v) { return v.paused && GainOf(v) > 0.0f; });
  std::lock_guard lock(mutex_);
  // `heard` is left alone, so resuming is not reported to the start tap as a new play.
  if (Voice* v = Find(id); v && v->paused) {
    v->paused = false;
    v->playing = true;
  }
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->playing;
}

float AudioMixer::Time(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  if (!v || !v->clip || v->clip->frequency() <= 0) return 0.0f;
  return static_cast<float>(v->position / v->clip->frequency());
}

void AudioMixer::SetTime(VoiceId id, float seconds) {
  std::shared_ptr<const AudioClip> releaseTail;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v || !v->clip) return;
  CutToTail(*v, releaseTail);  // a jump in the clip is a cut
  const double frames = static_cast<double>(v->clip->samples());
  double p = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds) * v->clip->frequency();
  // Stops at the last frame: 2 s into a 48000-frame clip at 48000 Hz becomes 47999, not 96000. For
  // an empty clip the inner max keeps the upper bound at 0.
  v->position = std::clamp(p, 0.0, std::max(0.0, frames - 1.0));
}

void AudioMixer::SetGroupVolume(AudioGroup g, float volume) {
  if (std::isnan(volume)) volume = 0.0f;
  volume = std::clamp(volume, 0.0f, 1.0f);
  std::vector<std::shared_ptr<const AudioClip>> prepare;
  {
    std::lock_guard lock(mutex_);
    const float before = groupVolume_[static_cast<int>(g)];
    // Set for a moment so that GainOf judges voices by the new volume. The old value returns
    // before the lock is released, so mixing does not use the new one until the clips are decoded.
    groupVolume_[static_cast<int>(g)] = volume;
    if (decodeOnPlay_ && before <= 0.0f && volume > 0.0f) {
      for (const Voice& v : voices_)
        if (v.live && (v.playing || v.paused) && v.clip && !v.clip->decoded() && GainOf(v) > 0.0f)
          prepare.push_back(v.clip);
    }
    groupVolume_[static_cast<int>(g)] = before;
  }
  for (const auto& clip : prepare) clip->Prepare();
  std::lock_guard lock(mutex_);
  groupVolume_[static_cast<int>(g)] = volume;
}

float AudioMixer::GroupVolume(AudioGroup g) const {
  std::lock_guard lock(mutex_);
  return groupVolume_[static_cast<int>(g)];
}

size_t AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size() - free_.size();
}

// Mix calls the tap under this lock, so once this returns the previous tap is no longer running.
void AudioMixer::SetTap(std::function<void(const float*, int)> tap) {
  std::lock_guard lock(mutex_);
  tap_ = std::move(tap);
}

void AudioMixer::SetStartTap(std::function<void(const AudioClip&, AudioGroup)> tap) {
  std::lock_guard lock(mutex_);
  startTap_ = std::move(tap);
}

bool AudioMixer::HasTap() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(tap_);
}

// Written and silent mixing step voices identically, so output that nobody
// hears leaves every voice where mixing it would have.
template <bool Write>
void AudioMixer::MixVoice(Voice& v, float gain, float* out, int frames) {
  const int64_t n = v.clip->samples();
  const double step = v.pitch;
  double pos = v.position;
  if (gain <= 0.0f && v.level <= 0.0f) {
    // Silent voices still move on, so unmuting resumes where it should be.
    pos += step * frames;
    if (pos >= static_cast<double>(n)) {
      if (v.loop) {
        // fmod covers several wraps at once: position 990 plus 2512 frames in a 1000-frame clip
        // gives 3502, then 502.
        pos = std::fmod(pos, static_cast<double>(n));
      } else {
        v.playing = false;
        pos = 0.0;
      }
    }
    v.position = pos;
    return;
  }
  if constexpr (!Write) {
    // At pitch 1 from a whole frame every step is exact, so the steps below
    // add up to one sum (and each wrap lands on the end exactly).
    if (step == 1.0 && pos == std::floor(pos)) {
      v.level = MoveTowards(v.level, gain, rampStep_ * static_cast<float>(frames));
      const int64_t p = static_cast<int64_t>(pos) + frames;
      if (p >= n && !v.loop) {
        v.playing = false;
        v.position = 0.0;
      } else {
        v.position = static_cast<double>(p % n);
      }
      return;
    }
  }
  // Decodes here, on the mixing thread and under the lock, if the clip is still encoded. Advance
  // never gets the samples.
  const int16_t* s = Write ? v.clip->data().data() : nullptr;
  float level = v.level;
  float g = level * kInt16Scale;
  for (int f = 0; f < frames; ++f) {
    if (level != gain) {
      level = MoveTowards(level, gain, rampStep_);
      g = level * kInt16Scale;
    }
    if constexpr (Write) {
      const int64_t i = static_cast<int64_t>(pos);
      const float t = static_cast<float>(pos - static_cast<double>(i));
      // The last frame blends into frame 0 when looping, otherwise into silence. At position 10.25
      // the output is three quarters of frame 10 and one quarter of frame 11.
      const int64_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : -1);
      const float l0 = s[2 * i], r0 = s[2 * i + 1];
      const float l1 = j >= 0 ? s[2 * j] : 0.0f, r1 = j >= 0 ? s[2 * j + 1] : 0.0f;
      out[2 * f] += (l0 + (l1 - l0) * t) * g;
      out[2 * f + 1] += (r0 + (r1 - r0) * t) * g;
    }
    pos += step;
    if (pos >= static_cast<double>(n)) {
      if (v.loop) {
        // A high pitch can step past a short clip more than once: from 9 with step 16 and 10
        // frames, 25 becomes 5.
        pos = std::fmod(pos, static_cast<double>(n));
      } else {
        v.playing = false;
        pos = 0.0;
        break;
      }
    }
  }
  v.level = level;
  v.position = pos;
}

template <bool Write>
void AudioMixer::MixAll(float* out, int frames) {
  for (Voice& v : voices_) {
    if (!v.live || !v.playing || !v.clip || v.clip->samples() == 0) continue;
    const float gain = GainOf(v);
    // Tests the target gain, not the level, which is still zero in the first block of a play.
    if (gain > 0.0f && !v.heard) {
      v.heard = true;
      if (startTap_) startTap_(*v.clip, v.group);
    }
    MixVoice<Write>(v, gain, out, frames);
  }
  for (Voice& t : tails_) {
    if (!t.playing) continue;
    MixVoice<Write>(t, 0.0f, out, frames);
    // The slot keeps its clip reference until CutToTail reuses it, so no clip is freed here under
    // the lock.
    if (t.level <= 0.0f) t.playing = false;
  }
}

void AudioMixer::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(frames, 0)));
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  MixAll<true>(out, frames);
  limiter_.Process(out, frames);
  // The device callback scales by 32767 into 16 bits, so a sample beyond this range would not fit.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // Runs with the mutex held, so the tap must not call back into methods that lock it.
  if (tap_) tap_(out, frames);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  // Passing no buffer is fine because the non-writing path does not touch it; the limiter and the
  // post-mix tap are left out too.
  MixAll<false>(nullptr, frames);
}
