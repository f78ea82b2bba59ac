/*
 * Runs the game's SoundManager inside a booted engine and checks its players, its saved settings
 * and the sound it produces. Tests advance in whole frames of 1/60 s, and a capture attached to
 * the mixer collects what those frames output. Durations are therefore counted in frames, often
 * with one extra so that a fade or a callback has finished. Settings go through
 * VeltaStorageManager and outlive a manager, which the persistence test uses by destroying one and
 * creating another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundModule.h"
#include "game/data/VeltaStorageManager.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {
// Clip lengths are chosen against the frame counts: the music outlasts the short waits, Se/long
// lasts 60 frames, and the tap and the meow last six.
struct SoundContent : TestContent {
  SoundContent() {
    Write("settings/build.json", R"({"scenes": ["Main"]})");
    Write("Scenes/Main.json", R"({"objects": []})");
    Write("Bgm/title.wav", SineWav(440.0f, 2.0f, 0.4f));
    Write("Bgm/other.wav", SineWav(660.0f, 2.0f, 0.4f));
    Write("Se/tap.wav", SineWav(1000.0f, 0.1f));    // six frames at 1/60 s
    Write("Se/long.wav", SineWav(800.0f, 1.0f));
    Write("Voice/meow.wav", SineWav(700.0f, 0.1f));
  }
};

class SoundManagerTest : public ::testing::Test {
 protected:
  // Both component sets are registered before Boot. The capture needs the mixer of the booted
  // audio system, and the manager comes last so that whatever it plays is captured.
  SoundManagerTest() {
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    RegisterAudioComponents(o);
    RegisterSoundComponents();
    engine.Boot();
    capture.Attach(engine.GetSystem<AudioSystem>()->mixer());
    sm = NewManager();
  }
  // Only one manager can live at a time. If another exists, the new one removes itself during
  // creation and the returned pointer must not be used directly, so such a caller holds it in a
  // Ref, which then tests false.
  SoundManager* NewManager() {
    GameObject* go = GameObject::Create("SoundManager");
    Object::DontDestroyOnLoad(go);
    return go->AddComponent<SoundManager>();
  }
  // The mixed output of n frames (1/60 s each).
  std::vector<float> Frames(int n) {
    // The first Take throws away what earlier frames left behind, so the result covers just these
    // n frames.
    capture.Take();
    engine.RunFrames(n);
    return capture.Take();
  }

  // The order matters: engine is initialized from content.root(), and capture, declared after
  // engine, is destroyed before the engine whose mixer it is attached to.
  DataDir data;
  SoundContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  Capture capture;
  SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, PlayBgmIgnoresTheCurrentAddressItsSubstringsAndTheClipItHolds) {
  sm->PlayBGM("Bgm/title", 0.8f);
  Frames(30);
  AudioSource* bgm = sm->bgmSource();
  ASSERT_NE(bgm, nullptr);
  // Thirty frames are 0.5 s of play. The requests below run no frames, so a position that differs
  // from t means the track was restarted.
  const float t = bgm->time();
  EXPECT_GT(t, 0.4f);
  // "title" and "Bgm" both occur inside the current address "Bgm/title", which is enough for the
  // request to be ignored, along with its volume of 0.2.
  for (const char* same : {"Bgm/title", "title", "Bgm", ""}) {
    sm->PlayBGM(same, 0.2f);
    EXPECT_EQ(sm->bgmFilePath(), "Bgm/title") << same;
    EXPECT_NEAR(bgm->time(), t, 1e-4f) << same << " restarted the track";
  }
  sm->PlayBGM(sm->LoadClip("Bgm/title"), 0.2f);  // the clip it holds
  EXPECT_NEAR(bgm->time(), t, 1e-4f);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.8f) << "volume unchanged";

  sm->PlayBGM("Bgm/other");
  EXPECT_EQ(bgm->time(), 0.0f);
  EXPECT_EQ(bgm->clip()->name(), "other");
  EXPECT_EQ(bgm->outputAudioMixerGroup(), AudioGroup::Music);
  EXPECT_NEAR(DominantHz(Frames(12), 48000, 300, 900), 660.0f, 3.0f);
}

TEST_F(SoundManagerTest, PerClipLimitRestartsTheFirstPlayerAndLeavesTheRest) {
  struct Case {
    // Four requests are made in each case. A limit of 2 or 1 caps the players at that number,
    // while 0 and -1 mean no limit, so all four get a player.
    int maxCount;
    size_t players;
  } cases[] = {{2, 2}, {0, 4}, {-1, 4}, {1, 1}};
  for (const auto& c : cases) {
    sm->StopSE();
    int callbacks = 0;
    sm->PlaySE("Se/long", [&] { ++callbacks; }, c.maxCount);
    Frames(6);
    sm->PlaySE("Se/long", [&] { ++callbacks; }, c.maxCount);
    Frames(6);
    // With a limit of 2, A has played 12 frames and B 6 by now. Both extra requests restart A, so
    // A stands at 0 and B stays at 6 / 60 = 0.1 s.
    for (int i = 0; i < 2; ++i) sm->PlaySE("Se/long", [&] { ++callbacks; }, c.maxCount);
    ASSERT_EQ(sm->seSourceList().size(), c.players) << "maxCount " << c.maxCount;
    if (c.maxCount == 2) {
      EXPECT_EQ(sm->seSourceList()[0].audioSource->time(), 0.0f) << "A restarted";
      EXPECT_NEAR(sm->seSourceList()[1].audioSource->time(), 0.1f, 1e-3f) << "B undisturbed";
    }
    // Se/long needs 60 frames, so 70 let even the players started last end and run their
    // callbacks.
    Frames(70);
    EXPECT_TRUE(sm->seSourceList().empty());
    EXPECT_EQ(callbacks, static_cast<int>(c.players)) << "the restarting requests' callbacks are dropped";
  }
}

TEST_F(SoundManagerTest, CallbackRunsInTheFrameAfterTheSoundEndsAndNotAfterStopSe) {
  int calledAtFrame = -1;
  sm->PlaySE("Se/tap", [&] { calledAtFrame = static_cast<int>(Time::frameCount()); });
  // This raw pointer is good only until the manager destroys the player. The loop reads it just
  // until the end of the sound is recorded, one frame before the callback and the removal are
  // expected.
  AudioSource* player = sm->seSourceList().front().audioSource.Get();
  const int start = static_cast<int>(Time::frameCount());
  int endedAtFrame = -1;
  for (int i = 0; i < 12 && calledAtFrame < 0; ++i) {
    engine.RunFrame();
    if (endedAtFrame < 0 && player && !player->isPlaying()) endedAtFrame = static_cast<int>(Time::frameCount());
  }
  EXPECT_EQ(endedAtFrame, start + 6) << "0.1 s is six frames of mixing";
  EXPECT_EQ(calledAtFrame, endedAtFrame + 1);
  EXPECT_TRUE(sm->seSourceList().empty());
  EXPECT_TRUE(sm->gameObject()->GetComponents<AudioSource>().empty()) << "the player is destroyed";

  bool called = false;
  sm->PlaySE("Se/tap", [&] { called = true; });
  sm->StopSE();
  // Ten frames are more than the seven after which the callback would have run.
  Frames(10);
  EXPECT_FALSE(called);
}

TEST_F(SoundManagerTest, DisablingEffectsMutesRunningAndNewEffectsAndSilencesTheOutput) {
  sm->PlaySE("Se/long");
  AudioSource* loop = sm->PlaySELoop("Se/tap");
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(sm->PlaySELoop("Se/tap"), loop) << "a running loop is returned, not restarted";
  EXPECT_GT(Peak(Frames(3)), 0.3f);
  sm->SaveEnabledSE(false);
  EXPECT_TRUE(sm->seSourceList().front().audioSource->mute());
  EXPECT_TRUE(loop->mute());
  sm->PlaySE("Se/long");
  EXPECT_TRUE(sm->seSourceList().back().audioSource->mute());
  Frames(1);  // the few milliseconds the muted ones take to fade out
  EXPECT_EQ(Peak(Frames(3)), 0.0f);
  // The older effect has run seven frames and the newer one four, out of 60, so neither has ended.
  // The loop is kept in its own collection and does not count here.
  EXPECT_EQ(sm->seSourceList().size(), 2u) << "muted effects still run";
  EXPECT_FALSE(VeltaStorageManager::Load<bool>(VeltaStorageFilename::Settings_Data, "EnabledSE"));
}

TEST_F(SoundManagerTest, MusicLevelFollowsChangeVolumeBgmAndZeroMutes) {
  sm->PlayBGM("Bgm/title");
  Frames(2);
  // The level at full volume is the reference for the ratio below. The frames run before each
  // measurement keep start and volume ramps out of it.
  const float full = Rms(Frames(6));
  ASSERT_GT(full, 0.2f);
  sm->ChangeVolumeBGM(0.0f);
  EXPECT_TRUE(sm->bgmSource()->mute());
  Frames(1);  // the fade to silence takes a few milliseconds
  EXPECT_EQ(Peak(Frames(3)), 0.0f);
  sm->ChangeVolumeBGM(0.5f);
  EXPECT_FALSE(sm->bgmSource()->mute());
  Frames(1);
  EXPECT_NEAR(Rms(Frames(6)) / full, 0.5f, 0.02f);
  sm->SaveEnabledBGM(false);
  // Going to 0 and back would lift the mute if music were enabled. With music disabled, the volume
  // change has to leave it on.
  sm->ChangeVolumeBGM(0.0f);
  sm->ChangeVolumeBGM(0.5f);
  EXPECT_TRUE(sm->bgmSource()->mute()) << "unmuted only while music is enabled";
  Frames(1);
  EXPECT_EQ(Peak(Frames(3)), 0.0f);
}

TEST_F(SoundManagerTest, ChangeFadeBgmPlaysAtOnceWithoutATrackElseFadesEachHalf) {
  sm->ChangeFadeBGM("Bgm/title", 2.0f);
  EXPECT_EQ(sm->bgmSource()->clip()->name(), "title") << "no current track: at once";
  EXPECT_FLOAT_EQ(sm->bgmSource()->volume(), 1.0f);
  // The 2 s interval gives 60 frames to the fade-out and 60 to the fade-in. After 30 frames the
  // old track is half faded, after 61 the new one has just begun, and after 122 it is at full
  // volume.
  sm->ChangeFadeBGM("Bgm/other", 2.0f);
  Frames(30);
  EXPECT_EQ(sm->bgmSource()->clip()->name(), "title");
  EXPECT_LT(sm->bgmSource()->volume(), 0.9f);
  Frames(31);
  EXPECT_EQ(sm->bgmSource()->clip()->name(), "other") << "the new track starts after half the interval";
  EXPECT_LT(sm->bgmSource()->volume(), 0.1f);
  Frames(61);
  EXPECT_FLOAT_EQ(sm->bgmSource()->volume(), 1.0f);
}

TEST_F(SoundManagerTest, BackgroundHoldsSoundsBackForTwentyFramesThenMusicFadesInOverOneSecond) {
  sm->PlayBGM("Bgm/title");
  Frames(10);
  const float pausedAt = sm->bgmSource()->time();
  engine.SetPaused(true);
  EXPECT_FALSE(sm->bgmSource()->isPlaying());
  EXPECT_EQ(sm->bgmSource()->volume(), 0.0f);
  Frames(5);
  engine.SetPaused(false);
  bool voiceCalled = false;
  sm->PlayVoice("Voice/meow", [&] { voiceCalled = true; });
  EXPECT_TRUE(voiceCalled) << "a held-back voice calls back at once";
  int framesHeld = 0;
  // The bound of 100 ends the loop if the hold never does. Effects requested during the hold are
  // dropped, not queued, so the list stays empty on every pass.
  while (sm->isPausing() && framesHeld < 100) {
    sm->PlaySE("Se/tap");
    EXPECT_TRUE(sm->seSourceList().empty());
    engine.RunFrame();
    ++framesHeld;
  }
  EXPECT_EQ(framesHeld, 20);
  EXPECT_TRUE(sm->bgmSource()->isPlaying());
  // The tolerance is a little more than one frame (1/60 s is about 0.017 s), as the music may
  // already have played during the last frame of the loop.
  EXPECT_NEAR(sm->bgmSource()->time(), pausedAt, 0.02f) << "resumes where it paused";
  EXPECT_LT(sm->bgmSource()->volume(), 0.05f);
  Frames(30);
  // Halfway through the 60-frame fade a quadratic rise gives 0.5 * 0.5 = 0.25, where a linear one
  // would be near 0.5.
  const float mid = sm->bgmSource()->volume();
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 0.5f) << "quadratic rise";
  Frames(31);
  EXPECT_FLOAT_EQ(sm->bgmSource()->volume(), 1.0f);
  sm->PlaySE("Se/tap");
  EXPECT_EQ(sm->seSourceList().size(), 1u);
}

TEST_F(SoundManagerTest, BackgroundWithoutMusicChangesNothing) {
  sm->PlaySE("Se/long");
  // Losing focus counts as going to the background too, but the hold starts only when there is
  // music to pause.
  engine.SetFocused(false);
  Frames(2);
  EXPECT_FALSE(sm->isPausing());
  EXPECT_TRUE(sm->seSourceList().front().IsPlaying());
}

TEST_F(SoundManagerTest, StopAllFadeFadesEveryChannelThenStopsEverything) {
  sm->PlayBGM("Bgm/title");
  sm->PlaySE("Se/long");
  sm->PlaySELoop("Se/tap");
  sm->PlayVoice("Voice/meow");
  sm->StopAllFade(1.0f);
  // Halfway through the fade only the music and the loop are checked, because the six-frame meow
  // has ended by itself.
  Frames(30);
  EXPECT_LT(sm->bgmSource()->volume(), 1.0f);
  EXPECT_LT(sm->seLoopSourceDic().begin()->second.audioSource->volume(), 1.0f);
  Frames(31);
  EXPECT_EQ(sm->bgmFilePath(), "");
  EXPECT_FALSE(sm->bgmSource()->isPlaying());
  EXPECT_TRUE(sm->seSourceList().empty());
  EXPECT_TRUE(sm->seLoopSourceDic().empty());
  EXPECT_TRUE(sm->voiceSourceList().empty());
  EXPECT_EQ(Peak(Frames(2)), 0.0f);
}

TEST_F(SoundManagerTest, SettingsPersistAndADamagedFileReadsAsDefaults) {
  sm->SaveEnabledBGM(false);
  sm->SaveEnabledVoice(false);
  sm->SaveVolumeSE(0.25f);
  // Reset makes the next read go to the file, so the values checked below must really have been
  // written.
  VeltaStorageManager::Reset();
  Ref<SoundManager> duplicate = NewManager();
  EXPECT_FALSE(duplicate) << "a second manager removes itself at creation";
  // The first manager has to be gone at once, or the next one would remove itself as a duplicate.
  Object::DestroyImmediate(sm->gameObject());
  SoundManager* again = NewManager();
  EXPECT_FALSE(again->IsEnabled(SoundType::BGM));
  EXPECT_TRUE(again->IsEnabled(SoundType::SE));
  EXPECT_FALSE(again->IsEnabled(SoundType::Voice));
  EXPECT_FLOAT_EQ(again->GetVolume(SoundType::SE), 0.25f);
  EXPECT_FLOAT_EQ(again->GetVolume(static_cast<SoundType>(7)), 0.25f) << "other values are SE";

  Object::DestroyImmediate(again->gameObject());
  // The first text is not JSON. The second parses, but the value stored under EnabledBGM is a list
  // holding "x" instead of a boolean.
  for (const char* damage : {"not json at all", R"({"target":[{"tag":"EnabledBGM","data":"{\"target\":[\"x\"]}"}]})"}) {
    // The temporary stream is destroyed at the end of this statement, so the damaged text is on
    // disk before Reset. Truncating also removes the saved volume of 0.25, which is why 1.0 is
    // expected.
    std::ofstream(VeltaStorageManager::ToPath(VeltaStorageFilename::Settings_Data), std::ios::trunc) << damage;
    VeltaStorageManager::Reset();
    SoundManager* fresh = NewManager();
    EXPECT_TRUE(fresh->IsEnabled(SoundType::BGM)) << damage;
    EXPECT_FLOAT_EQ(fresh->GetVolume(SoundType::SE), 1.0f) << damage;
    fresh->PlayBGM("Bgm/title");
    EXPECT_GT(Peak(Frames(3)), 0.1f) << "the game goes on";
    Object::DestroyImmediate(fresh->gameObject());
  }
}

TEST_F(SoundManagerTest, MissingClipPlaysNothingAndIsLookedUpOnce) {
  Log::Clear();
  for (int i = 0; i < 3; ++i) sm->PlaySE("Se/absent");
  EXPECT_TRUE(sm->seSourceList().empty());
  EXPECT_EQ(sm->PlaySELoop("Se/absent"), nullptr);
  size_t lines = 0;
  for (const auto& e : Log::Recent()) lines += e.text.find("Se/absent") != std::string::npos;
  // Three effect requests and one loop request share a single line, so the failed lookup is
  // remembered across both kinds of call.
  EXPECT_EQ(lines, 1u);
  sm->PlayBGM("Bgm/title");
  sm->PlayBGM("Bgm/absent");
  EXPECT_FALSE(sm->bgmSource()->isPlaying()) << "music without a clip stops the track";
}
}  // namespace
