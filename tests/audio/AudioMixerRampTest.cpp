#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {
// A 1 kHz sine at half scale, 48 frames a period, looping.
std::shared_ptr<AudioClip> Sine(const char* name) {
  std::vector<int16_t> s(2 * 4800);
  for (size_t i = 0; i < s.size() / 2; ++i)
    s[2 * i] = s[2 * i + 1] = static_cast<int16_t>(std::lrint(16384.0 * std::sin(2.0 * M_PI * i / 48.0)));
  return std::make_shared<AudioClip>(name, 48000, std::move(s));
}
// 25 periods and a quarter: the sine's crest, where a cut jumps by half scale.
constexpr int kCrest = 1212;
constexpr float kCrestSeconds = kCrest / 48000.0f;

// Every way a sounding voice can start or be cut: the output never steps by
// more than the sine's own steepest step plus one ramp step, and within a
// few milliseconds it has reached silence or full level.
TEST(AudioMixerRamp, EveryStartAndCutRampsOverAFewMilliseconds) {
  using Op = std::function<void(AudioMixer&, AudioMixer::VoiceId)>;
  const Op play = [](AudioMixer& m, AudioMixer::VoiceId v) { m.Play(v); };
  struct Case {
    const char* name;
    Op setup;   // before the first block
    Op change;  // at the crest
    bool heardAfter;
  } cases[] = {
      {"stop", play, [](AudioMixer& m, auto v) { m.Stop(v); }, false},
      {"pause", play, [](AudioMixer& m, auto v) { m.Pause(v); }, false},
      {"destroy", play, [](AudioMixer& m, auto v) { m.DestroyVoice(v); }, false},
      {"mute", play, [](AudioMixer& m, auto v) { m.SetMute(v, true); }, false},
      {"volume 0", play, [](AudioMixer& m, auto v) { m.SetVolume(v, 0.0f); }, false},
      {"group volume 0", play, [](AudioMixer& m, auto) { m.SetGroupVolume(AudioGroup::Effects, 0.0f); }, false},
      {"restart", play, [](AudioMixer& m, auto v) { m.Play(v); }, true},
      {"another clip", play, [](AudioMixer& m, auto v) { m.SetClip(v, Sine("other")); m.Play(v); }, true},
      {"jump to the start", play, [](AudioMixer& m, auto v) { m.SetTime(v, 0.0f); }, true},
      {"start at the crest", [](AudioMixer& m, auto v) { m.SetTime(v, kCrestSeconds); },
       [](AudioMixer& m, auto v) { m.Play(v); }, true},
      {"unmute", [](AudioMixer& m, auto v) { m.Play(v); m.SetMute(v, true); },
       [](AudioMixer& m, auto v) { m.SetMute(v, false); }, true},
      {"unpause", [](AudioMixer& m, auto v) { m.SetTime(v, kCrestSeconds); m.Play(v); m.Pause(v); },
       [](AudioMixer& m, auto v) { m.UnPause(v); }, true},
  };
  const float ownStep = 0.5f * static_cast<float>(2.0 * M_PI / 48.0);
  const int ramp = static_cast<int>(AudioMixer::RampSeconds * 48000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer m(48000);
    const auto v = m.CreateVoice();
    m.SetClip(v, Sine("sine"));
    m.SetLoop(v, true);
    m.SetGroup(v, AudioGroup::Effects);
    c.setup(m, v);
    std::vector<float> before(2 * kCrest), after(2 * 2400);
    m.Mix(before.data(), kCrest);
    c.change(m, v);
    m.Mix(after.data(), 2400);
    float largest = std::fabs(after[0] - before[2 * (kCrest - 1)]);
    for (int f = 1; f < 2400; ++f) largest = std::max(largest, std::fabs(after[2 * f] - after[2 * (f - 1)]));
    EXPECT_LE(largest, ownStep + 1.0f / ramp + 1e-3f) << "a click";
    float settled = 0;
    for (int f = ramp + 1; f < 2400; ++f) settled = std::max(settled, std::fabs(after[2 * f]));
    if (c.heardAfter)
      EXPECT_NEAR(settled, 0.5f, 0.01f) << "full level within " << ramp << " frames";
    else
      EXPECT_EQ(settled, 0.0f) << "silent within " << ramp << " frames";
  }
}
}  // namespace
