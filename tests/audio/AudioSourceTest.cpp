/*
 * Plays clips and checks both the mixed samples and the state the player reports. The fixture
 * boots an engine on a small content folder with pumped output, so playback advances only by the
 * seconds a test asks for. Its tests run from the asset catalog through AudioSource to the mixer.
 * The two AudioMixerTest cases skip the engine and call Mix directly on clips built in memory.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {
// The tone lasts 0.25 s, which the tests' timings build on. The broken file starts like an Ogg
// stream but has no valid content after that, so its load has to fail in decoding rather than in
// lookup.
struct ToneContent : TestContent {
  ToneContent() {
    Write("settings/build.json", R"({"scenes": ["Main"]})");
    Write("Scenes/Main.json", R"({"objects": []})");
    Write("Se/tone.wav", SineWav(1000.0f, 0.25f));
    Write("Se/broken.ogg", "OggS but not really a vorbis stream");
  }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    // The components and their options are registered before Boot, and the audio system is fetched
    // only after it.
    RegisterAudioComponents(o);
    engine.Boot();
    audio = engine.GetSystem<AudioSystem>();
    source = GameObject::Create("Player")->AddComponent<AudioSource>();
    source->SetClip(engine.assets().Load<AudioClip>("Se/tone"));
  }
  std::vector<float> Pump(float seconds) {
    // The cast drops any fraction of a frame. At 48000 Hz, 0.05 s asks for 2400 frames.
    return audio->Pump(static_cast<int>(seconds * audio->mixer().sampleRate()));
  }
  // Members are built in declaration order, and the engine's initializer reads content.root(), so
  // content must stay above engine.
  ToneContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  AudioSystem* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipDecodesIntoMixerFormatAndSecondLoadIsShared) {
  auto clip = engine.assets().Load<AudioClip>("Se/tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->frequency(), 48000);
  EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
  EXPECT_EQ(clip.get(), source->clip().get()) << "a second load is the cached clip";
}

TEST_F(AudioSourceTest, PlayingClipIsHeardThenEndsAndRewinds) {
  EXPECT_EQ(Peak(Pump(0.05f)), 0.0f) << "nothing before Play";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  auto heard = Pump(0.1f);
  EXPECT_NEAR(Peak(heard), 0.5f, 0.01f);
  EXPECT_NEAR(DominantHz(heard, 48000, 300, 1200), 1000.0f, 2.0f);
  EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
  // With the 0.1 s already played this makes 0.3 s, past the end of the 0.25 s clip, so the player
  // stops by itself and its time returns to 0.
  Pump(0.2f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_EQ(Peak(Pump(0.05f)), 0.0f);
}

TEST_F(AudioSourceTest, HalfPitchHalvesTheFrequencyAndDoublesTheLength) {
  source->SetPitch(0.5f);
  source->Play();
  // At half speed 0.4 s of output uses up 0.2 s of the clip. The further 0.11 s below brings the
  // output to 0.51 s, just past the stretched length of 0.5 s.
  auto heard = Pump(0.4f);
  EXPECT_NEAR(DominantHz(heard, 48000, 300, 1200), 500.0f, 2.0f);
  EXPECT_TRUE(source->isPlaying()) << "0.25 s at half speed lasts 0.5 s";
  Pump(0.11f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndGroupScaleTheOutput) {
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(AudioGroup::Effects);
  source->Play();
  // Later levels are compared as ratios to this one. Each 0.1 s window holds 100 whole cycles of
  // the 1 kHz tone, so the RMS does not depend on where in the loop the window starts.
  const float full = Rms(Pump(0.1f));
  // Each change reaches its level within the mixer's ramp.
  const float ramp = AudioMixer::RampSeconds;
  source->SetVolume(0.5f);
  Pump(ramp);
  EXPECT_NEAR(Rms(Pump(0.1f)) / full, 0.5f, 0.01f);
  audio->mixer().SetGroupVolume(AudioGroup::Effects, 0.5f);
  Pump(ramp);
  // Source and group volumes multiply: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(Rms(Pump(0.1f)) / full, 0.25f, 0.01f);
  source->SetVolume(3.0f);
  EXPECT_EQ(source->volume(), 1.0f) << "volume is limited to [0, 1]";
  source->SetMute(true);
  const float before = source->time();
  Pump(ramp);
  EXPECT_EQ(Peak(Pump(0.05f)), 0.0f);
  EXPECT_TRUE(source->isPlaying()) << "a muted player keeps playing";
  // The position of a looping clip can wrap to a smaller value, so the check asks only that it
  // changed.
  EXPECT_NE(source->time(), before);
}

TEST_F(AudioSourceTest, LoopPauseAndPositionControl) {
  source->SetLoop(true);
  source->Play();
  Pump(0.3f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.05f, 1e-3f) << "wrapped around the 0.25 s clip";
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Pump(AudioMixer::RampSeconds);  // the fade-out of the pause
  EXPECT_EQ(Peak(Pump(0.05f)), 0.0f);
  EXPECT_NEAR(source->time(), 0.05f, 1e-3f) << "paused players hold their place";
  source->UnPause();
  // The jump replaces the held position of 0.05 s, and 0.01 s of playing then leads to 0.21 s.
  source->SetTime(0.2f);
  Pump(0.01f);
  EXPECT_NEAR(source->time(), 0.21f, 1e-3f);
  source->Stop();
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, DamagedOrMissingClipYieldsNothingWithOneLineNamingTheAddress) {
  // Clearing the log first keeps messages from the fixture's setup out of the count.
  Log::Clear();
  for (const char* address : {"Se/broken", "Se/absent"}) {
    EXPECT_EQ(engine.assets().Load<AudioClip>(address), nullptr);
    size_t lines = 0;
    for (const auto& e : Log::Recent()) lines += e.level == LogLevel::Error && e.text.find(address) != std::string::npos;
    EXPECT_EQ(lines, 1u) << address;
  }
  // The fixture gave the source a working clip, which has to be removed to test Play without one.
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioMixerTest, SumStaysBelowFullScaleAndDestroyedVoicesGoQuiet) {
  // Each sample is 30000 / 32768, about 0.92, so the plain sum of two voices would be about 1.83.
  auto loud = std::make_shared<AudioClip>("loud", 48000, std::vector<int16_t>(2 * 480, 30000));
  AudioMixer m(48000);
  auto a = m.CreateVoice(), b = m.CreateVoice();
  for (auto v : {a, b}) {
    m.SetClip(v, loud);
    m.Play(v);
  }
  std::vector<float> out(2 * 480);
  m.Mix(out.data(), 480);
  EXPECT_GT(Peak(out), 0.9f) << "two near-full voices are held just below full scale";
  EXPECT_LT(Peak(out), MasterLimiter::Ceiling);
  m.DestroyVoice(a);
  m.DestroyVoice(b);
  EXPECT_FALSE(m.IsPlaying(a)) << "a stale id reads as stopped";
  auto c = m.CreateVoice();
  EXPECT_NE(c, a) << "slots are reused under a new generation";
  m.Mix(out.data(), 480);  // their few milliseconds of fade-out
  // This block rewrites only the first 200 floats. The other 760 still hold the block before it,
  // so the peak also requires that block to be silent from frame 100 on.
  m.Mix(out.data(), 100);
  EXPECT_EQ(Peak(out), 0.0f);
}
// The tap fires during mixing, not in Play, so each step mixes a block before it looks at the
// list. The clip loops because the blocks together run past its 480 frames.
TEST(AudioMixerTest, StartTapReportsEachPlayOnceWhenItIsFirstHeard) {
  auto tone = std::make_shared<AudioClip>("tone", 48000, std::vector<int16_t>(2 * 480, 8000));
  AudioMixer m(48000);
  std::vector<std::string> started;
  m.SetStartTap([&](const AudioClip& c, AudioGroup g) { started.push_back(c.name() + "/" + AudioGroupName(g)); });
  std::vector<float> out(2 * 100);
  auto mix = [&] { m.Mix(out.data(), 100); };
  auto v = m.CreateVoice();
  m.SetClip(v, tone);
  m.SetGroup(v, AudioGroup::Effects);
  m.SetLoop(v, true);
  m.Play(v);
  m.SetMute(v, true);
  mix();
  EXPECT_TRUE(started.empty()) << "a muted voice is not heard";
  m.SetMute(v, false);
  mix();
  mix();
  EXPECT_EQ(started, (std::vector<std::string>{"tone/Effects"})) << "once, when first heard, not every block";
  m.Pause(v);
  m.UnPause(v);
  mix();
  EXPECT_EQ(started.size(), 1u) << "resuming is not a new start";
  // The restart is made while the group is about to be silenced, so its report has to wait until
  // the group's volume is back.
  m.Play(v);  // playing again restarts
  m.SetGroupVolume(AudioGroup::Effects, 0.0f);
  mix();
  EXPECT_EQ(started.size(), 1u) << "a silenced group is not heard";
  m.SetGroupVolume(AudioGroup::Effects, 1.0f);
  mix();
  EXPECT_EQ(started.size(), 2u) << "the restart is heard";
}
}  // namespace
