#include "engine/audio/MasterLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace {
// The goal's sounds as the build made them: the fanfare, and the meow that
// the goal animation starts 0.19 s later, over the music.
class GoalMixTest : public ::testing::Test {
 protected:
  GoalMixTest() {
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    RegisterAudioComponents(o);
    fanfare = engine.assets().Load<AudioClip>("Se/Fanfare");
    meow = engine.assets().Load<AudioClip>("Voice/MeowGoal");
    music = engine.assets().Load<AudioClip>("Bgm/Title");
  }
  // The master bus over the fanfare's length, the meow `delay` frames in.
  std::vector<float> Mix(bool withFanfare, bool withMeow, bool withMusic, int delay) {
    AudioMixer m(48000);
    const auto start = [&](const std::shared_ptr<AudioClip>& clip, AudioGroup g, bool loop) {
      const auto v = m.CreateVoice();
      m.SetClip(v, clip);
      m.SetGroup(v, g);
      m.SetLoop(v, loop);
      m.Play(v);
    };
    if (withMusic) start(music, AudioGroup::Music, true);
    if (withFanfare) start(fanfare, AudioGroup::Effects, false);
    const int total = static_cast<int>(std::max(fanfare->samples(), delay + meow->samples()));
    std::vector<float> out(2 * static_cast<size_t>(total));
    m.Mix(out.data(), delay);
    if (withMeow) start(meow, AudioGroup::Voice, false);
    m.Mix(out.data() + 2 * delay, total - delay);
    return out;
  }
  static int FullScale(const std::vector<float>& s) {
    int n = 0;
    for (float v : s) n += std::fabs(v) >= 0.9999f;
    return n;
  }
  Engine engine;
  std::shared_ptr<AudioClip> fanfare, meow, music;
};

TEST_F(GoalMixTest, FanfareAndMeowTogetherNeverReachFullScaleAndEachAloneIsUnchanged) {
  ASSERT_TRUE(fanfare && meow && music);
  // Wherever the meow lands in the fanfare (every frame of the first second
  // at 60 frames a second), with the music and without.
  for (bool withMusic : {true, false}) {
    SCOPED_TRACE(withMusic ? "with music" : "without music");
    int overlapsPastFullScale = 0;
    for (int delay = 0; delay <= 48000; delay += 800) {
      SCOPED_TRACE(delay);
      int over = 0;
      for (int64_t f = 0; f < std::max<int64_t>(fanfare->samples(), delay + meow->samples()); ++f)
        for (int ch = 0; ch < 2; ++ch) {
          float sum = f < fanfare->samples() ? fanfare->data()[2 * f + ch] / 32768.0f : 0.0f;
          if (f >= delay && f - delay < meow->samples()) sum += meow->data()[2 * (f - delay) + ch] / 32768.0f;
          if (withMusic) sum += music->data()[2 * (f % music->samples()) + ch] / 32768.0f;
          over += std::fabs(sum) >= 1.0f;
        }
      overlapsPastFullScale += over > 0;
      const auto out = Mix(true, true, withMusic, delay);
      EXPECT_EQ(FullScale(out), 0) << "samples at full scale (clipped); the plain sum has " << over;
      float peak = 0;
      for (float v : out) peak = std::max(peak, std::fabs(v));
      EXPECT_LT(peak, MasterLimiter::Ceiling);
    }
    EXPECT_GT(overlapsPastFullScale, 3) << "the plain sum must go past full scale somewhere";
  }
  // Alone, after its start ramp, each clip comes out exactly as it is.
  const int ramp = static_cast<int>(AudioMixer::RampSeconds * 48000);
  for (const auto& [clip, isMeow] : {std::pair{fanfare, false}, std::pair{meow, true}}) {
    SCOPED_TRACE(clip->name());
    const auto out = Mix(!isMeow, isMeow, false, 0);
    int differing = 0;
    for (int64_t i = 2 * ramp; i < 2 * clip->samples(); ++i) differing += out[i] != clip->data()[i] / 32768.0f;
    EXPECT_EQ(differing, 0);
  }
}
}  // namespace
